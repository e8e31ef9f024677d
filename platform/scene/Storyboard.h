#pragma once
// A storyboard: the scene file "<name>.storyboard.json" of a bundle folder, with scenes by
// identifier and an initial scene. Instantiating a scene makes its controller (from the file);
// the controller's view tree is built when the view is first used, with every connection made
// before viewDidLoad runs; the controller keeps the storyboard for that. Push segues instantiate their
// destination scene and push it onto the source controller's navigation controller.

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/scene/SceneReport.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class View;
class ViewController;

class Storyboard : public Object {
public:
    // Nothing, with a log line, when the file is missing or unreadable.
    static std::shared_ptr<Storyboard> load(const std::string& name, const std::string& bundlePath,
                                            SceneReport* report = nullptr);
    Storyboard(std::string name, std::string bundlePath, Value document);
    std::string_view className() const override { return "Storyboard"; }

    const std::string& name() const { return name_; }
    const std::string& bundlePath() const { return bundlePath_; }
    std::vector<std::string> sceneIdentifiers() const;
    const std::string& initialSceneIdentifier() const { return initial_; }

    // Nothing, with a log line, for an unknown identifier or a controller class that cannot be made.
    // The report (when given) also collects the problems of the view tree when the view loads.
    std::shared_ptr<ViewController>
    instantiateViewController(const std::string& identifier,
                              const std::shared_ptr<SceneReport>& report = nullptr);
    std::shared_ptr<ViewController>
    instantiateInitialViewController(const std::shared_ptr<SceneReport>& report = nullptr);

private:
    std::shared_ptr<View> buildView(ViewController& controller, const std::string& identifier,
                                    const std::string& controllerClass, SceneReport* report);

    std::string name_;
    std::string bundlePath_;
    Value document_;
    std::map<std::string, std::size_t> scenes_;
    std::string initial_;
};

} // namespace platform
