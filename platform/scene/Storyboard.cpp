/*
 * Loads a scene file, indexes its scenes and makes view controllers from them in two stages. load
 * maps each usable identifier to its place in the document's list. instantiateViewController makes
 * the controller, applies its properties and leaves a loader on it; buildView runs from that
 * loader to make and connect the view tree. A segue leads back into instantiateViewController for
 * its destination. The index is filled by load and only read afterwards.
 */
#include "platform/scene/Storyboard.h"

#include "platform/foundation/Log.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneProperties.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace platform {

namespace {

// The log gets the line with or without a report, so passing null gives up only the collected
// list.
void note(SceneReport* report, const std::string& line) {
    log::write(line);
    if (report)
        report->problems.push_back(line);
}

} // namespace

std::shared_ptr<Storyboard> Storyboard::load(const std::string& name, const std::string& bundlePath,
                                             SceneReport* report) {
    std::string error;
    auto document = SceneFile::read(bundlePath, name, SceneFile::kStoryboardSuffix, error);
    if (!document) {
        note(report, "storyboard " + name + ": " + error);
        return nullptr;
    }
    auto storyboard = std::make_shared<Storyboard>(name, bundlePath, std::move(*document));
    const Value* scenes = storyboard->document_.find("scenes");
    // An unreadable file gives null, but a readable one without a scene list still gives a
    // storyboard. Its index is empty, so later requests for a scene are refused and noted.
    if (!scenes || !scenes->isArray()) {
        note(report, "storyboard " + name + ": \"scenes\" is not a list");
        return storyboard;
    }
    // The index keeps positions in the document's list, gaps included: if scene 1 of three has no
    // identifier, the others are stored as 0 and 2. Of two scenes with the same identifier the
    // first one stays.
    for (std::size_t i = 0; i < scenes->asArray().size(); ++i) {
        const Value* id = scenes->asArray()[i].find("identifier");
        if (!id || !id->isText() || id->asText().empty())
            note(report, "storyboard " + name + ": scene " + std::to_string(i) + " has no \"identifier\"");
        else if (storyboard->scenes_.count(id->asText()))
            note(report, "storyboard " + name + ": the scene \"" + id->asText() + "\" is there twice");
        else
            storyboard->scenes_[id->asText()] = i;
    }
    // This has to follow the loop above, since the name is checked against the finished index. A
    // file without the key is not a problem here; initial_ just stays empty.
    if (const Value* initial = storyboard->document_.find("initialScene")) {
        if (initial->isText() && storyboard->scenes_.count(initial->asText()))
            storyboard->initial_ = initial->asText();
        else
            note(report, "storyboard " + name + ": the initial scene is not one of its scenes");
    }
    return storyboard;
}

// Only stores its parts. The index and the initial scene are filled by load, so a storyboard made
// directly knows no scenes.
Storyboard::Storyboard(std::string name, std::string bundlePath, Value document)
    : name_(std::move(name)), bundlePath_(std::move(bundlePath)), document_(std::move(document)) {}

std::vector<std::string> Storyboard::sceneIdentifiers() const {
    std::vector<std::string> ids;
    // The identifiers come out in the map's sorted order, not in the order of the file.
    for (const auto& [id, index] : scenes_)
        ids.push_back(id);
    return ids;
}

std::shared_ptr<ViewController>
Storyboard::instantiateInitialViewController(const std::shared_ptr<SceneReport>& report) {
    // Empty can stand for "none" because load accepts no empty identifier.
    if (initial_.empty()) {
        note(report.get(), "storyboard " + name_ + ": no initial scene");
        return nullptr;
    }
    return instantiateViewController(initial_, report);
}

std::shared_ptr<ViewController>
Storyboard::instantiateViewController(const std::string& identifier,
                                      const std::shared_ptr<SceneReport>& report) {
    auto it = scenes_.find(identifier);
    if (it == scenes_.end()) {
        note(report.get(), "storyboard " + name_ + ": no scene \"" + identifier + "\"");
        return nullptr;
    }
    // No test is needed on the way down: an entry in scenes_ exists only if load found "scenes" to
    // be a list, and its index came from that list.
    const Value& scene = document_.find("scenes")->asArray()[it->second];
    const std::string sceneName = name_ + "/" + identifier;
    const Value* description = scene.find("controller");
    const Value* classValue = description ? description->find("class") : nullptr;
    if (!classValue || !classValue->isText()) {
        note(report.get(), "scene " + sceneName + ": the scene has no controller with a \"class\"");
        return nullptr;
    }
    const std::string controllerClass = classValue->asText();
    // The cast turns an object of some other kind into null, so a class that is registered but is
    // no view controller is refused here too.
    auto controller = std::dynamic_pointer_cast<ViewController>(
        ClassRegistry::shared().create(controllerClass, CreationMode::FromArchive));
    if (!controller) {
        note(report.get(), "scene " + sceneName + ": the controller class \"" + controllerClass +
                               "\" is not a registered view controller");
        return nullptr;
    }
    // This builder makes no views; it only reports property problems under the scene's name. A
    // property that fails is noted and the rest are still applied.
    SceneBuilder properties(sceneName, bundlePath_, report.get());
    if (const Value* p = description->find("properties"); p && p->isObject())
        for (const auto& [key, value] : p->asObject()) {
            std::string error;
            if (!SceneProperties::apply(*controller, key, value, bundlePath_, error))
                properties.problem(error);
        }

    // The controller keeps its storyboard (data only, so no cycle). The report hears the first
    // load of the view only.
    auto self = std::static_pointer_cast<Storyboard>(shared_from_this());
    // The view is not built here. The loader captures what buildView needs to find the scene
    // again, and gets the controller as an argument instead of holding it, which would be a cycle.
    controller->setViewLoader(
        [self, identifier, controllerClass,
         firstReport = std::shared_ptr<SceneReport>(report)](ViewController& c) mutable {
            // Moving the report into a local keeps it alive through this build and leaves the
            // captured pointer empty, so a second load passes null and its problems go to the log
            // alone.
            auto r = std::move(firstReport);
            firstReport.reset();
            return self->buildView(c, identifier, controllerClass, r.get());
        });
    // Last, so that the hook finds the properties applied and the view loader in place.
    if (const auto* awake = ClassRegistry::shared().awake(controllerClass))
        (*awake)(*controller);
    return controller;
}

std::shared_ptr<View> Storyboard::buildView(ViewController& controller, const std::string& identifier,
                                            const std::string& controllerClass, SceneReport* report) {
    auto it = scenes_.find(identifier);
    if (it == scenes_.end())
        return nullptr;
    const Value& scene = document_.find("scenes")->asArray()[it->second];
    // The loader is set only after instantiateViewController has found this description, so it is
    // dereferenced without a test.
    const Value& description = *scene.find("controller");
    SceneBuilder builder(name_ + "/" + identifier, bundlePath_, report);
    auto controllerObject = std::static_pointer_cast<Object>(controller.shared_from_this());
    if (const Value* id = description.find("id"); id && id->isText())
        builder.addExisting(id->asText(), controllerObject, controllerClass);
    // The controller already exists, so it is registered rather than built, under its own id if it
    // has one and under "owner" in any case. This comes before connect so that connections can
    // name it either way.
    builder.addExisting("owner", controllerObject, controllerClass);

    const Value* viewDescription = description.find("view");
    if (!viewDescription)
        return nullptr; // the controller makes its view in code
    auto view = builder.buildView(*viewDescription, nullptr);

    auto self = std::static_pointer_cast<Storyboard>(shared_from_this());
    // Weak, so that the function handed to the builder does not keep the controller alive by
    // itself.
    std::weak_ptr<ViewController> source = std::static_pointer_cast<ViewController>(controllerObject);
    builder.connect(
        scene.find("connections"),
        [self, source](const std::string& destination, const std::string& segueId) -> std::optional<Action> {
            auto from = source.lock();
            // An unknown destination is refused while connecting, not when the segue is triggered.
            if (!from || !self->scenes_.count(destination))
                return std::nullopt;
            // The controller is passed in as `target`, which is why the cast below holds; the
            // function itself captures only the storyboard and two strings.
            return Action{from, from.get(), "segue:" + destination,
                          [self, destination, segueId](Object& target, Object* sender) {
                              auto& origin = static_cast<ViewController&>(target);
                              // Each trigger makes a new destination controller. No report is
                              // passed, so its problems are only logged.
                              auto next = self->instantiateViewController(destination);
                              if (!next)
                                  return;
                              // The source sees the new controller before the push, so it can hand
                              // over data before the destination's view is first used. This also
                              // runs when there is no navigation controller to push onto.
                              origin.prepareForSegue(segueId, *next, sender);
                              if (auto nav = origin.navigationController())
                                  nav->pushViewController(next, true);
                              else
                                  log::write("scene " + self->name_ + "/" + destination +
                                             ": a push segue needs a navigation controller");
                          }};
        });
    // After connect, so that the awake hooks run with the connections already made.
    builder.awakeAll();
    return view;
}

} // namespace platform
