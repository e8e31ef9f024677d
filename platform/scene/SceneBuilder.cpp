/*
 * Turns parsed JSON into live objects in phases that the caller runs in order: build, connect,
 * awake. Building fills the state that the later phases share: byId_ finds the ends of
 * connections, and created_ lists what the awake steps run on. buildView recurses through the
 * children and records anchors and constraints in the layout step of the superview, one step per
 * container in layouts_. Failures go through problem, which logs them and adds them to the report
 * when there is one.
 */
#include "platform/scene/SceneBuilder.h"

#include "platform/foundation/Log.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/LayoutConstraint.h"
#include "platform/scene/SceneLayout.h"
#include "platform/scene/SceneProperties.h"
#include "platform/scene/SceneValues.h"
#include "platform/ui/Control.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

namespace platform {

namespace {

// Null stands both for a missing key and for a value that is not text, so callers treat the two
// alike. The pointer leads into the description and is good only as long as that is.
const std::string* textAt(const Value& object, const char* key) {
    const Value* v = object.find(key);
    return v && v->isText() ? &v->asText() : nullptr;
}

} // namespace

SceneBuilder::SceneBuilder(std::string sceneName, std::string bundlePath, SceneReport* report)
    : sceneName_(std::move(sceneName)), bundlePath_(std::move(bundlePath)), report_(report) {}

void SceneBuilder::problem(const std::string& text) {
    const std::string line = "scene " + sceneName_ + ": " + text;
    log::write(line);
    if (report_)
        report_->problems.push_back(line);
}

void SceneBuilder::addExisting(const std::string& id, const std::shared_ptr<Object>& object,
                               const std::string& className) {
    // Objects from outside go into byId_ but not into created_, so connections can name them while
    // awakeAll leaves them alone. A second object under the same id replaces the first here,
    // whereas remember keeps the first.
    if (!id.empty())
        byId_[id] = Entry{object, className};
}

std::shared_ptr<Object> SceneBuilder::object(const std::string& id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second.object;
}

std::optional<std::shared_ptr<Object>> SceneBuilder::create(const Value& description,
                                                            std::string& className) {
    if (!description.isObject()) {
        problem("an object description is not a JSON object");
        return std::nullopt;
    }
    const std::string* name = textAt(description, "class");
    if (!name) {
        problem("an object has no \"class\"");
        return std::nullopt;
    }
    // The caller gets the name written in the file, not what the object's className() answers.
    // Entries store this name, and the later lookups of outlets, actions and awake steps go by it.
    className = *name;
    auto object = ClassRegistry::shared().create(className, CreationMode::FromArchive);
    if (!object) {
        problem("no registered class \"" + className + "\"");
        return std::nullopt;
    }
    return object;
}

void SceneBuilder::remember(const Value& description, const std::shared_ptr<Object>& object,
                            const std::string& className) {
    // Recorded before the id is looked at, so an object with a malformed or repeated id still gets
    // its awake step. It only cannot be named in a connection: a repeated id keeps meaning the
    // object that took it first.
    created_.push_back(Entry{object, className});
    if (const Value* id = description.find("id")) {
        if (!id->isText() || id->asText().empty())
            problem("an object of class " + className + " has an \"id\" that is not a text");
        else if (byId_.count(id->asText()))
            problem("the id \"" + id->asText() + "\" is used twice");
        else
            byId_[id->asText()] = Entry{object, className};
    }
}

void SceneBuilder::applyProperties(Object& object, const Value& description) {
    const Value* properties = description.find("properties");
    if (!properties)
        return;
    if (!properties->isObject()) {
        problem("\"properties\" of " + std::string(object.className()) + " is not a JSON object");
        return;
    }
    // Each property stands alone: a refused one is reported and the ones after it are still
    // applied.
    for (const auto& [key, value] : properties->asObject()) {
        std::string error;
        if (!SceneProperties::apply(object, key, value, bundlePath_, error))
            problem(error);
    }
}

SceneLayout& SceneBuilder::layoutOf(View& container) {
    // The step is made on first use and takes the container's size at that moment as the design
    // size, from which anchoring measures growth. The container's frame must therefore be set
    // before its first anchored child is built. A container 320 wide at this point and 375 wide in
    // its first layout pass gives its anchored children a change of 55.
    auto& layout = layouts_[&container];
    if (!layout) {
        layout = std::make_shared<SceneLayout>(container.bounds().size);
        container.addLayoutExtension(layout);
    }
    return *layout;
}

std::shared_ptr<View> SceneBuilder::buildView(const Value& description, View* parent) {
    std::string className;
    auto created = create(description, className);
    if (!created)
        return nullptr;
    auto view = std::dynamic_pointer_cast<View>(*created);
    if (!view) {
        problem("class " + className + " is not a view");
        return nullptr;
    }
    // Happens before the children are built, so created_ lists a view ahead of its descendants and
    // the awake steps run in that order.
    remember(description, view, className);

    // Comes before the children because layoutOf reads the size as the design size. When the frame
    // is missing or malformed, the view keeps the one it was created with.
    if (const Value* frame = description.find("frame")) {
        if (auto rect = scene::readRect(*frame))
            view->setFrame(*rect);
        else
            problem("the frame of " + className + " is not [x, y, width, height]");
    }
    applyProperties(*view, description);

    if (parent) {
        // Children of a table cell go into its content view, so their anchors follow the size of
        // the content view and not that of the cell.
        auto* cell = dynamic_cast<TableViewCell*>(parent);
        View& container = cell ? *cell->contentView() : *parent;
        // Must come before the constraints are read below, because addConstraints asks the view
        // for its superview. applyAnchoring also passes over a child whose superview is not the
        // container.
        container.addSubview(view);
        if (const Value* anchor = description.find("anchor")) {
            // Starts with no edge pinned, unlike the struct's own defaults, so the list alone
            // decides. With ["right"] the view moves by the whole change in width and by half the
            // change in height, since neither top nor bottom is named. A view without an anchor
            // key is not recorded at all and anchoring leaves its frame as it is.
            SceneLayout::Anchor a{false, false, false, false};
            // One unknown entry rejects the whole anchor; the edges already read are not used.
            bool good = anchor->isArray();
            if (good)
                for (const auto& edge : anchor->asArray()) {
                    const std::string e = edge.isText() ? edge.asText() : "";
                    if (e == "left")
                        a.left = true;
                    else if (e == "right")
                        a.right = true;
                    else if (e == "top")
                        a.top = true;
                    else if (e == "bottom")
                        a.bottom = true;
                    else
                        good = false;
                }
            if (good)
                layoutOf(container).addAnchored(view, a);
            else
                problem("the anchor of " + className +
                        " is not a list of \"left\", \"right\", \"top\", \"bottom\"");
        }
    } else if (description.find("anchor")) {
        problem("the root view " + className + " cannot be anchored: it takes its container's size");
    }

    if (const Value* children = description.find("children")) {
        // The result of each child is not looked at: a child that fails has reported its problem
        // and is left out with its subtree, and its siblings are still built.
        if (!children->isArray())
            problem("\"children\" of " + className + " is not a list");
        else
            for (const auto& child : children->asArray())
                buildView(child, view.get());
    }
    if (const Value* stack = description.find("stack")) {
        const Value* spacing = stack->find("spacing");
        const Value* top = stack->find("top");
        // A missing spacing or top counts as 0, but a value that does not read as a number refuses
        // the whole stack.
        auto s = spacing ? scene::readNumber(*spacing) : std::optional<double>(0);
        auto t = top ? scene::readNumber(*top) : std::optional<double>(0);
        if (!stack->isObject() || !s || !t)
            problem("\"stack\" of " + className + " is not {\"spacing\": n, \"top\": n}");
        else
            layoutOf(*view).setStack(*s, *t);
    }
    if (const Value* constraints = description.find("constraints"))
        addConstraints(view, *constraints);
    return view;
}

void SceneBuilder::addConstraints(const std::shared_ptr<View>& view, const Value& list) {
    const std::string className(view->className());
    if (!list.isArray()) {
        problem("\"constraints\" of " + className + " is not a list");
        return;
    }
    // A constraint places the view within its superview, so the superview's layout step keeps it.
    // A root view has none at this point, and its constraints are reported one by one and not
    // made.
    auto super = view->superview();
    for (const auto& c : list.asArray()) {
        const std::string* attributeName = textAt(c, "attribute");
        auto attribute = attributeName ? LayoutConstraint::attributeNamed(*attributeName) : std::nullopt;
        const Value* constantValue = c.find("constant");
        auto constant = constantValue ? scene::readNumber(*constantValue) : std::nullopt;
        if (!attribute || !constant) {
            problem("a constraint of " + className +
                    " needs a known \"attribute\" and a numeric \"constant\"");
            continue;
        }
        if (!super) {
            problem("a constraint of the root view " + className + " has no superview to be laid out in");
            continue;
        }
        auto constraint = std::make_shared<LayoutConstraint>(view, *attribute, *constant);
        if (const std::string* id = textAt(c, "id"))
            constraint->setIdentifier(*id);
        // Puts the constraint under its id next to the views, so an outlet can be connected to it
        // and its constant changed from code.
        remember(c, constraint, "LayoutConstraint");
        layoutOf(*super).addConstraint(constraint);
    }
}

std::shared_ptr<Object> SceneBuilder::buildObject(const Value& description) {
    // Any one of these keys marks a view without asking the registry. Without them the class
    // decides, so a description with only a class and properties still becomes a view when the
    // registry lists the class under "View".
    const bool isView =
        description.isObject() &&
        (description.find("frame") || description.find("children") || description.find("anchor"));
    std::string className;
    if (isView || (description.isObject() && textAt(description, "class") &&
                   ClassRegistry::shared().isKindOf(*textAt(description, "class"), "View")))
        return buildView(description, nullptr);
    auto created = create(description, className);
    if (!created)
        return nullptr;
    // The instance made above served only to find out the type. It was not remembered, so it holds
    // no id and gets no awake step, and the one that buildView creates can take the id without a
    // clash.
    if (auto view = std::dynamic_pointer_cast<View>(*created)) {
        // A view class the registry does not list under "View": build it as a view after all.
        return buildView(description, nullptr);
    }
    remember(description, *created, className);
    applyProperties(**created, description);
    return *created;
}

// ---- connections ----------------------------------------------------------------------------

const SceneBuilder::Entry* SceneBuilder::entry(const Value& connection, const char* key,
                                               const std::string& what) {
    // The caller's wording in what opens both messages, so the log tells which connection failed.
    // The result points into byId_; a map does not move its entries, so it stays good when more
    // are added.
    const std::string* id = textAt(connection, key);
    if (!id) {
        problem(what + " has no \"" + key + "\"");
        return nullptr;
    }
    auto it = byId_.find(*id);
    if (it == byId_.end()) {
        problem(what + " names \"" + *id + "\", which is not an object of the scene");
        return nullptr;
    }
    return &it->second;
}

void SceneBuilder::connectOutlet(const Value& c) {
    const std::string* name = textAt(c, "name");
    const std::string what = "the outlet " + (name ? "\"" + *name + "\"" : std::string("without a name"));
    // Both ends are looked up before either is tested, so a connection with two wrong ids reports
    // both at once.
    const Entry* from = entry(c, "from", what);
    const Entry* to = entry(c, "to", what);
    if (!name || !from || !to)
        return;
    // The outlet is searched under the class name stored for the source object, which for built
    // objects is the name in the file.
    const auto* setter = ClassRegistry::shared().outlet(from->className, *name);
    if (!setter) {
        problem("class " + from->className + " has no outlet \"" + *name + "\"");
        return;
    }
    // The setter itself judges whether the object fits, and a false answer is reported as a type
    // that the outlet cannot hold.
    if (!(*setter)(*from->object, to->object)) {
        problem("the outlet " + from->className + "." + *name + " cannot hold a " + to->className);
        return;
    }
    if (report_)
        report_->connections.push_back("outlet " + *textAt(c, "from") + "." + *name + " -> " +
                                       *textAt(c, "to"));
}

void SceneBuilder::connectAction(const Value& c) {
    const std::string* selector = textAt(c, "selector");
    const std::string what =
        "the action " + (selector ? "\"" + *selector + "\"" : std::string("without a selector"));
    const Entry* from = entry(c, "from", what);
    const Entry* to = entry(c, "to", what);
    if (!selector || !from || !to)
        return;
    auto control = std::dynamic_pointer_cast<Control>(from->object);
    if (!control) {
        problem(what + " comes from a " + from->className + ", which is not a control");
        return;
    }
    // Applies when the connection gives no event as text. An event name that is not known drops
    // the action; it does not fall back to this one.
    std::uint32_t event = ControlEventTouchUpInside;
    if (const std::string* eventName = textAt(c, "event")) {
        auto e = scene::readControlEvent(*eventName);
        if (!e) {
            problem(what + " names the unknown event \"" + *eventName + "\"");
            return;
        }
        event = *e;
    }
    // The selector belongs to the target, so it is looked up under the target's class and not
    // under the control's.
    auto action = ClassRegistry::shared().makeAction(to->object, *selector, to->className);
    if (!action) {
        problem("class " + to->className + " has no action \"" + *selector + "\"");
        return;
    }
    control->addTarget(*action, event);
    if (report_)
        report_->connections.push_back("action " + *textAt(c, "from") + " -> " + *textAt(c, "to") + " " +
                                       *selector);
}

void SceneBuilder::connectSegue(const Value& c, const SegueMaker& segues) {
    const std::string* destination = textAt(c, "destination");
    const std::string what =
        "the segue to " + (destination ? "\"" + *destination + "\"" : std::string("nowhere"));
    // Only the source is looked up by id. The destination names a scene, not an object of this
    // one, so it goes to the segue maker as it stands.
    const Entry* from = entry(c, "from", what);
    if (!destination || !from)
        return;
    auto control = std::dynamic_pointer_cast<Control>(from->object);
    if (!control) {
        problem(what + " comes from a " + from->className + ", which is not a control");
        return;
    }
    const std::string* identifier = textAt(c, "identifier");
    // An empty maker, which a nib passes, gives the same result as a maker that finds no scene:
    // the problem is reported and the control gets no target.
    auto action = segues ? segues(*destination, identifier ? *identifier : "") : std::nullopt;
    if (!action) {
        problem(what + " cannot be made (no such scene in this storyboard, or no controller)");
        return;
    }
    control->addTarget(*action, ControlEventTouchUpInside);
    if (report_)
        report_->connections.push_back("segue " + *textAt(c, "from") + " -> " + *destination);
}

// Call this after every object is built: ids are looked up right away, so an object built later
// would count as unknown. Connections are made in file order, and a failed one does not stop those
// after it.
void SceneBuilder::connect(const Value* connections, const SegueMaker& segues) {
    if (!connections)
        return;
    if (!connections->isArray()) {
        problem("\"connections\" is not a list");
        return;
    }
    for (const auto& c : connections->asArray()) {
        const std::string* kind = textAt(c, "kind");
        if (kind && *kind == "outlet")
            connectOutlet(c);
        else if (kind && *kind == "action")
            connectAction(c);
        else if (kind && *kind == "segue")
            connectSegue(c, segues);
        else
            problem("a connection has no \"kind\" of \"outlet\", \"action\" or \"segue\"");
    }
}

void SceneBuilder::awakeAll() {
    // Call this after connect, so that awake steps find their outlets set. The loop runs over a
    // copy, which keeps it valid and the objects alive whatever an awake step does to the builder.
    // Classes without a registered step are passed over.
    for (const auto& e : std::vector<Entry>(created_))
        if (const auto* awake = ClassRegistry::shared().awake(e.className))
            (*awake)(*e.object);
}

} // namespace platform
