#pragma once
// A maker of bar button items from two image names.

#include "platform/foundation/Object.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/BarButtonItem.h"

#include <memory>
#include <string>

namespace UIBarButtonItemExtension {

// A bar button item whose custom view is a new custom-type button sending the action on
// touch-up-inside, with the two images (loaded by name from the main bundle) as its normal and
// highlighted backgrounds. A size of width 0 takes the current background image's size (zero
// when the image does not load); any other size is taken as given.
std::shared_ptr<platform::BarButtonItem> itemWithTarget(const platform::Action& action,
                                                        const std::string& image,
                                                        const std::string& highImage, platform::Size size);

} // namespace UIBarButtonItemExtension
