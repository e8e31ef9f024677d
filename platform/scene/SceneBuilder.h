#pragma once
// Builds the objects of one scene (or nib) from its description: views with their design frames,
// properties, children, anchoring, stacks and constraints, every object with an "id" findable by
// it; then the connections; then the awake-from-file steps, in creation order. Every problem is
// logged (prefixed with the scene's name) and the rest of the scene is still built: a missing
// class or a broken connection leaves that object or connection out.

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/scene/SceneReport.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class View;
class SceneLayout;

class SceneBuilder {
public:
    // Makes the action of a push segue from a control: (destination scene, segue identifier).
    using SegueMaker = std::function<std::optional<Action>(const std::string&, const std::string&)>;

    SceneBuilder(std::string sceneName, std::string bundlePath, SceneReport* report);

    // An object that exists already (the scene's controller, a nib's owner), findable by id.
    void addExisting(const std::string& id, const std::shared_ptr<Object>& object,
                     const std::string& className);
    // A view and its subtree, added to `parent` when given.
    std::shared_ptr<View> buildView(const Value& description, View* parent);
    // A top-level object of a nib: a view, or any registered object without view keys.
    std::shared_ptr<Object> buildObject(const Value& description);
    void connect(const Value* connections, const SegueMaker& segues);
    void awakeAll();

    std::shared_ptr<Object> object(const std::string& id) const;
    void problem(const std::string& text);

private:
    struct Entry {
        std::shared_ptr<Object> object;
        std::string className;
    };
    std::optional<std::shared_ptr<Object>> create(const Value& description, std::string& className);
    void remember(const Value& description, const std::shared_ptr<Object>& object,
                  const std::string& className);
    void applyProperties(Object& object, const Value& description);
    SceneLayout& layoutOf(View& container);
    void addConstraints(const std::shared_ptr<View>& view, const Value& list);
    const Entry* entry(const Value& connection, const char* key, const std::string& what);
    void connectOutlet(const Value& c);
    void connectAction(const Value& c);
    void connectSegue(const Value& c, const SegueMaker& segues);

    std::string sceneName_;
    std::string bundlePath_;
    SceneReport* report_;
    std::map<std::string, Entry> byId_;
    std::vector<Entry> created_;
    std::map<View*, std::shared_ptr<SceneLayout>> layouts_;
};

} // namespace platform
