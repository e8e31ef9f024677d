#pragma once
// Draws every scene of a bundle folder (every "*.storyboard.json" and "*.nib.json") the way a
// person would first see it: each storyboard scene's controller as the root of a full-screen
// window, each nib's top-level views in a full-screen window at their design frames. Every
// picture also goes to the gallery as "<storyboard>-<scene>" or "<nib>" (Gallery.h). The classes
// of the program must be registered first.
//
// Problems: a scene whose controller cannot be made, a nib with no view, a scene file that
// cannot be read, and every line the drawing logged ("render: ..."). The window is hidden again
// after each picture.

#include <string>
#include <vector>

namespace platform::testkit {

struct SceneRendering {
    std::vector<std::string> rendered; // "<storyboard>/<scene>" and "<nib>", in order
    std::vector<std::string> problems;

    static SceneRendering ofBundle(const std::string& bundlePath);
};

} // namespace platform::testkit
