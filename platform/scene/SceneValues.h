#pragma once
// Reading the value forms of scene files (see docs/modules/scene.md):
//   rect     [x, y, width, height]
//   size     [width, height]
//   insets   [top, left, bottom, right]
//   colour   "#RRGGBB", "#RRGGBBAA", a name ("white", "black", "clear", "gray", "lightGray",
//            "darkGray", "red", "orange", "blue"), [r, g, b] or [r, g, b, a] in 0..1,
//            or {"white": w, "alpha": a}
//   font     a number (system font of that size), or {"size": s, "bold": true} or
//            {"family": "Helvetica Neue", "size": s}
//   states   a plain value (the normal state) or {"normal": v, "highlighted": v, "selected": v,
//            "disabled": v}
// Each reader answers nothing for a value of the wrong form.

#include "platform/foundation/Value.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::scene {

std::optional<double> readNumber(const Value& value);
std::optional<Rect> readRect(const Value& value);
std::optional<Size> readSize(const Value& value);
std::optional<EdgeInsets> readInsets(const Value& value);
std::optional<Color> readColor(const Value& value);
std::optional<Font> readFont(const Value& value);
// Control state bits by name ("normal", "highlighted", "selected", "disabled").
std::optional<std::uint32_t> readState(std::string_view name);
// Control event bits by name ("touchUpInside", "touchDown", "valueChanged", "editingChanged", ...).
std::optional<std::uint32_t> readControlEvent(std::string_view name);
// (state, value) pairs of a per-state value: an object whose keys are all state names, else the
// value itself for the normal state.
std::optional<std::vector<std::pair<std::uint32_t, const Value*>>> readStates(const Value& value);

} // namespace platform::scene
