/*
 * Stores a button's title, style and handler; the action starts enabled and without a title
 * colour.
 */
#include "platform/ui/AlertAction.h"

namespace platform {

AlertAction::AlertAction(std::string title, Style style, Handler handler)
    : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}

} // namespace platform
