#pragma once
// Internal to the WebKit engine: the shared web context (made on first use; nullptr when GTK
// cannot start).

#include <webkit2/webkit2.h>

namespace platform {
WebKitWebContext* webKitContext();
}
