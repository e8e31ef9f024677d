#pragma once
// What loading a scene file found: the problems (each also written to the log) and the
// connections made, one line each:
//   "outlet <from id>.<name> -> <to id>", "action <from id> -> <to id> <selector>",
//   "segue <from id> -> <destination scene>".

#include <string>
#include <vector>

namespace platform {

struct SceneReport {
    std::vector<std::string> problems;
    std::vector<std::string> connections;
};

} // namespace platform
