#pragma once
// The class registry: what scene files may name. Each class registers, under its run-time class
// name, a factory, its outlets (name -> setter), its actions (selector text -> member function),
// optionally its awake-from-file step, and the name of its registered base, whose outlets,
// actions and awake step it inherits.
//
//     ClassRegistry::shared().add<PVLoginView>("PVLoginView", "View")
//         .outlet("loginName", &PVLoginView::loginName_)          // a std::shared_ptr / weak_ptr member
//         .outlet("loginViewH", &PVLoginView::setLoginViewH)      // or a setter
//         .action("sendCode:", &PVLoginView::sendCode)
//         .awake(&PVLoginView::awakeFromNib);
//
// Register from a function that the program calls at start-up (static registrars in static
// libraries are dropped by the linker). The platform's own classes are registered on first use of
// the registry. Setters check the value's type: a value of another type is refused, not set.

#include "platform/foundation/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

// From a scene file ("from an archive") or from code.
enum class CreationMode { FromArchive, FromCode };

struct ClassInfo {
    using Factory = std::function<std::shared_ptr<Object>(CreationMode)>;
    using OutletSetter = std::function<bool(Object& self, const std::shared_ptr<Object>& value)>;
    using ActionMethod = std::function<void(Object& target, Object* sender)>;

    std::string name;
    std::string base;
    Factory factory;
    std::map<std::string, OutletSetter> outlets;
    std::map<std::string, ActionMethod> actions;
    std::function<void(Object&)> awake;
};

class ClassRegistry {
public:
    static ClassRegistry& shared();

    template <class T> class Registration {
    public:
        explicit Registration(ClassInfo& info) : info_(info) {}

        template <class V> Registration& outlet(const std::string& name, std::shared_ptr<V> T::*member) {
            info_.outlets[name] =
                setter<V>([member](T& self, const std::shared_ptr<V>& v) { self.*member = v; });
            return *this;
        }
        template <class V> Registration& outlet(const std::string& name, std::weak_ptr<V> T::*member) {
            info_.outlets[name] =
                setter<V>([member](T& self, const std::shared_ptr<V>& v) { self.*member = v; });
            return *this;
        }
        template <class V>
        Registration& outlet(const std::string& name, void (T::*method)(const std::shared_ptr<V>&)) {
            info_.outlets[name] =
                setter<V>([method](T& self, const std::shared_ptr<V>& v) { (self.*method)(v); });
            return *this;
        }
        template <class V>
        Registration& outlet(const std::string& name,
                             std::function<void(T&, const std::shared_ptr<V>&)> set) {
            info_.outlets[name] = setter<V>(std::move(set));
            return *this;
        }

        Registration& action(const std::string& selector, void (T::*method)()) {
            info_.actions[selector] = [method](Object& target, Object*) {
                if (auto* t = dynamic_cast<T*>(&target))
                    (t->*method)();
            };
            return *this;
        }
        template <class S> Registration& action(const std::string& selector, void (T::*method)(S*)) {
            info_.actions[selector] = [method](Object& target, Object* sender) {
                if (auto* t = dynamic_cast<T*>(&target))
                    (t->*method)(dynamic_cast<S*>(sender));
            };
            return *this;
        }

        Registration& awake(void (T::*method)()) {
            info_.awake = [method](Object& self) {
                if (auto* t = dynamic_cast<T*>(&self))
                    (t->*method)();
            };
            return *this;
        }
        Registration& factory(ClassInfo::Factory make) {
            info_.factory = std::move(make);
            return *this;
        }

    private:
        template <class V, class F> static ClassInfo::OutletSetter setter(F set) {
            return [set](Object& self, const std::shared_ptr<Object>& value) {
                auto* t = dynamic_cast<T*>(&self);
                if (!t)
                    return false;
                std::shared_ptr<V> typed;
                if constexpr (std::is_same_v<V, Object>)
                    typed = value;
                else
                    typed = std::dynamic_pointer_cast<V>(value);
                if (value && !typed)
                    return false;
                set(*t, typed);
                return true;
            };
        }
        ClassInfo& info_;
    };

    // Registers (or replaces) a class. The default factory makes a T with its default constructor.
    template <class T> Registration<T> add(const std::string& name, const std::string& base = {}) {
        ClassInfo& info = classes_[name];
        info = ClassInfo{};
        info.name = name;
        info.base = base;
        if constexpr (std::is_default_constructible_v<T>)
            info.factory = [](CreationMode) {
                return std::static_pointer_cast<Object>(std::make_shared<T>());
            };
        return Registration<T>(info);
    }

    const ClassInfo* find(const std::string& name) const;
    bool contains(const std::string& name) const { return find(name) != nullptr; }
    // Nothing for an unknown class or one without a factory.
    std::shared_ptr<Object> create(const std::string& name, CreationMode mode) const;
    // Looked up on the class, then on its registered bases.
    const ClassInfo::OutletSetter* outlet(const std::string& className, const std::string& name) const;
    const ClassInfo::ActionMethod* action(const std::string& className, const std::string& selector) const;
    const std::function<void(Object&)>* awake(const std::string& className) const;
    // Whether `className` is `baseName` or registered as deriving from it.
    bool isKindOf(const std::string& className, const std::string& baseName) const;
    std::vector<std::string> classNames() const;

    // An action for a control: the target held weakly, the registered method called by selector.
    // Nothing when the target's class (`className`, else the target's run-time class name) has no
    // such action.
    std::optional<Action> makeAction(const std::shared_ptr<Object>& target, const std::string& selector,
                                     const std::string& className = {}) const;

private:
    ClassRegistry();
    std::map<std::string, ClassInfo> classes_;
};

} // namespace platform
