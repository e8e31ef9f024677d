#pragma once
// Loads every scene file of a bundle folder (every "*.storyboard.json" and "*.nib.json") with the
// classes registered now, instantiates every scene and nib and loads every controller's view, and
// collects what did not resolve: unknown classes, outlets, actions, segues, constraints, property
// keys and values. The classes of the program must be registered before checking.

#include "platform/scene/SceneReport.h"

#include <map>
#include <string>
#include <vector>

namespace platform::testkit {

struct SceneCheck {
    // "<storyboard>/<scene>" or "<nib>" -> what loading it found.
    std::map<std::string, SceneReport> scenes;
    // Problems of the files themselves (unreadable, no scenes).
    std::vector<std::string> fileProblems;

    bool ok() const;
    // Every problem, one per line.
    std::string describe() const;
    // Whether the scene made a connection line (see SceneReport) such as "outlet host.loginView -> panel".
    bool connected(const std::string& scene, const std::string& line) const;
};

class SceneChecker {
public:
    // Every scene of the bundle, or only those named in `only` ("<storyboard>/<scene>" or "<nib>"):
    // a module's tests register only the module's classes, while the bundle holds every module's
    // scenes. A name in `only` that the bundle lacks is a file problem.
    static SceneCheck checkBundle(const std::string& bundlePath, const std::vector<std::string>& only = {});
};

} // namespace platform::testkit
