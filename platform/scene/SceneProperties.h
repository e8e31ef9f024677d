#pragma once
// Per-object properties of scene files, applied by the kind of object (see docs/modules/scene.md
// for the table of keys). Images are named relative to the bundle the scene file came from.

#include "platform/foundation/Value.h"

#include <string>

namespace platform {

class Object;

class SceneProperties {
public:
    // Applies one property; false with `error` set for an unknown key or a value of the wrong form.
    static bool apply(Object& object, const std::string& key, const Value& value,
                      const std::string& bundlePath, std::string& error);
};

} // namespace platform
