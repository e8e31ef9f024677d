/*
 * Finds registered classes by name and answers what they offer: an instance, an outlet setter, an
 * action or an awake step. Apart from create, which uses the named class's own factory, these
 * lookups go through walk, which tries the class and then its bases, so the entry nearest the
 * class wins. All of them read the one map that add fills.
 */
#include "platform/scene/ClassRegistry.h"

#include "platform/scene/BuiltinClasses.h"

#include <optional>

namespace platform {

ClassRegistry& ClassRegistry::shared() {
    // Built on first use and never deleted, so it can still be used while other statics are
    // destroyed at exit.
    static ClassRegistry* registry = [] {
        auto* r = new ClassRegistry();
        // Passes the new registry directly: a call to shared() from inside this initialiser would
        // enter it again before it has finished.
        registerBuiltinClasses(*r);
        return r;
    }();
    return *registry;
}

ClassRegistry::ClassRegistry() = default;

// The pointer stays good while other classes are added, as std::map does not move its entries, but
// registering the same name again overwrites what it points to.
const ClassInfo* ClassRegistry::find(const std::string& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : &it->second;
}

std::shared_ptr<Object> ClassRegistry::create(const std::string& name, CreationMode mode) const {
    const ClassInfo* info = find(name);
    if (!info || !info->factory)
        return nullptr;
    return info->factory(mode);
}

namespace {

// Walks the class and its bases; a cycle of bases ends the walk.
template <class F> auto walk(const ClassRegistry& registry, const std::string& className, F look) {
    std::string name = className;
    // The limit also holds for a chain without a cycle: classes beyond the 32nd are not looked at.
    for (int depth = 0; depth < 32 && !name.empty(); ++depth) {
        const ClassInfo* info = registry.find(name);
        if (!info)
            break;
        if (auto found = look(*info))
            return found;
        name = info->base;
    }
    // Gives a null pointer to the pointer lookups and false to isKindOf.
    return decltype(look(std::declval<const ClassInfo&>())){};
}

} // namespace

const ClassInfo::OutletSetter* ClassRegistry::outlet(const std::string& className,
                                                     const std::string& name) const {
    return walk(*this, className, [&](const ClassInfo& info) -> const ClassInfo::OutletSetter* {
        auto it = info.outlets.find(name);
        return it == info.outlets.end() ? nullptr : &it->second;
    });
}

const ClassInfo::ActionMethod* ClassRegistry::action(const std::string& className,
                                                     const std::string& selector) const {
    return walk(*this, className, [&](const ClassInfo& info) -> const ClassInfo::ActionMethod* {
        auto it = info.actions.find(selector);
        return it == info.actions.end() ? nullptr : &it->second;
    });
}

const std::function<void(Object&)>* ClassRegistry::awake(const std::string& className) const {
    return walk(*this, className, [&](const ClassInfo& info) -> const std::function<void(Object&)>* {
        return info.awake ? &info.awake : nullptr;
    });
}

bool ClassRegistry::isKindOf(const std::string& className, const std::string& baseName) const {
    // An unregistered name is not even a kind of itself, since the walk ends before the
    // comparison.
    return walk(*this, className, [&](const ClassInfo& info) { return info.name == baseName; });
}

std::vector<std::string> ClassRegistry::classNames() const {
    std::vector<std::string> names;
    for (const auto& [name, info] : classes_)
        names.push_back(name);
    return names;
}

std::optional<Action> ClassRegistry::makeAction(const std::shared_ptr<Object>& target,
                                                const std::string& selector,
                                                const std::string& className) const {
    if (!target)
        return std::nullopt;
    const ClassInfo::ActionMethod* method =
        action(className.empty() ? std::string(target->className()) : className, selector);
    if (!method)
        return std::nullopt;
    return Action{target, target.get(), selector, *method};
}

} // namespace platform
