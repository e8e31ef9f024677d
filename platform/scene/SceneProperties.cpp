/*
 * Applies one key and value of a scene file to a live object, or tells why it cannot. apply wraps
 * its arguments in a Context, applyKnown picks the function for the object's type, and that
 * function matches the key, converts the value through the Context and calls the setter. Two
 * answers travel separately: the returned bool says whether the key is known, and bad says whether
 * the value had the wrong form. A function that does not know a key passes it on to a more general
 * one or answers false.
 */
#include "platform/scene/SceneProperties.h"

#include "platform/gfx/Image.h"
#include "platform/scene/SceneValues.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

namespace platform {

namespace {

using namespace scene;

// One property of one kind of object: answers whether the key is known; sets `bad` for a value of
// the wrong form.
struct Context {
    // The three references point at the arguments of apply, so a Context must not outlive that
    // call.
    const std::string& key;
    const Value& value;
    const std::string& bundlePath;
    // Each property gets a new Context, so a failure never carries over to the next one.
    bool bad = false;

    bool is(const char* name) const { return key == name; }
    // As in the other converters that return an optional, an empty result goes together with bad,
    // so a caller only has to skip the setter.
    std::optional<bool> flag() {
        if (value.isBoolean())
            return value.asBoolean();
        bad = true;
        return std::nullopt;
    }
    std::optional<double> number() {
        auto n = readNumber(value);
        bad = !n;
        return n;
    }
    std::optional<std::string> text() {
        if (value.isText())
            return value.asText();
        bad = true;
        return std::nullopt;
    }
    // Takes the value as an argument because a button's colours come one per state from inside the
    // property's value. The failure is added to bad and not assigned: after a broken colour for
    // one state, a good one for the next must not clear it.
    std::optional<Color> color(const Value& v) {
        auto c = readColor(v);
        bad = bad || !c;
        return c;
    }
    std::optional<Font> font() {
        auto f = readFont(value);
        bad = !f;
        return f;
    }
    // Only a value that is not text counts as the wrong form. What Image::named answers is passed
    // on as it is and leaves bad alone.
    std::shared_ptr<Image> image(const Value& v) {
        if (!v.isText()) {
            bad = true;
            return nullptr;
        }
        return Image::named(v.asText(), bundlePath);
    }
    std::optional<TextAlignment> alignment() {
        static const std::pair<const char*, TextAlignment> names[] = {{"left", TextAlignment::Left},
                                                                      {"center", TextAlignment::Center},
                                                                      {"right", TextAlignment::Right},
                                                                      {"justified", TextAlignment::Justified},
                                                                      {"natural", TextAlignment::Natural}};
        // The names must match exactly, capitals included. Other text ends up at the same failure
        // as a value that is not text.
        if (value.isText())
            for (const auto& [name, a] : names)
                if (value.asText() == name)
                    return a;
        bad = true;
        return std::nullopt;
    }
    // The file gives the enumerator as its integer value, and last is the highest one accepted.
    // With last 3, the values 0 to 3 pass, while -1 and 4 set bad. The check comes before the
    // cast, so no other number reaches a setter. The limit is written by hand at each call, so a
    // new enumerator above it is refused until that number is raised.
    template <class E> std::optional<E> enumeration(int last) {
        if (value.isInteger() && value.asInteger() >= 0 && value.asInteger() <= last)
            return static_cast<E>(value.asInteger());
        bad = true;
        return std::nullopt;
    }
    // Calls set(state, value) for every state of a per-state value.
    template <class F> void perState(F set) {
        // A value that cannot be read as states at all sets bad without a single call to set.
        // Otherwise the states are handled one by one, and a broken one does not hold back the
        // others.
        auto states = readStates(value);
        if (!states) {
            bad = true;
            return;
        }
        for (const auto& [state, v] : *states)
            set(state, *v);
    }
};

// Holds the keys that every view takes. A known key with a bad value still ends in true, here and
// in the functions below, so that apply reports the wrong form and not an unknown property.
bool applyView(View& v, Context& c) {
    if (c.is("backgroundColor")) {
        if (auto color = c.color(c.value))
            v.setBackgroundColor(*color);
    } else if (c.is("tag")) {
        if (c.value.isInteger())
            v.setTag(static_cast<int>(c.value.asInteger()));
        else
            c.bad = true;
    } else if (c.is("hidden")) {
        if (auto f = c.flag())
            v.setHidden(*f);
    } else if (c.is("alpha")) {
        if (auto n = c.number())
            v.setAlpha(*n);
    } else if (c.is("userInteractionEnabled")) {
        if (auto f = c.flag())
            v.setUserInteractionEnabled(*f);
    } else if (c.is("clipsToBounds")) {
        if (auto f = c.flag())
            v.setClipsToBounds(*f);
    } else if (c.is("cornerRadius")) {
        if (auto n = c.number())
            v.layer()->setCornerRadius(*n);
    } else if (c.is("borderWidth")) {
        if (auto n = c.number())
            v.layer()->setBorderWidth(*n);
    } else if (c.is("borderColor")) {
        if (auto color = c.color(c.value))
            v.layer()->setBorderColor(*color);
    } else {
        return false;
    }
    return true;
}

// The common end of the chain for controls: buttons and text fields come here with keys they do
// not know themselves, other controls directly from applyKnown.
bool applyControl(Control& control, Context& c) {
    if (c.is("enabled")) {
        if (auto f = c.flag())
            control.setEnabled(*f);
    } else if (c.is("selected")) {
        if (auto f = c.flag())
            control.setSelected(*f);
    } else if (c.is("highlighted")) {
        if (auto f = c.flag())
            control.setHighlighted(*f);
    } else {
        return false;
    }
    return true;
}

bool applyButton(Button& b, Context& c) {
    if (c.is("title")) {
        // The test is made per state, so one title that is not text marks the property as bad
        // while the other states still get theirs.
        c.perState([&](std::uint32_t state, const Value& v) {
            if (v.isText())
                b.setTitle(v.asText(), state);
            else
                c.bad = true;
        });
    } else if (c.is("titleColor")) {
        c.perState([&](std::uint32_t state, const Value& v) {
            if (auto color = c.color(v))
                b.setTitleColor(*color, state);
        });
    } else if (c.is("image")) {
        c.perState([&](std::uint32_t state, const Value& v) { b.setImage(c.image(v), state); });
    } else if (c.is("backgroundImage")) {
        c.perState([&](std::uint32_t state, const Value& v) { b.setBackgroundImage(c.image(v), state); });
    } else if (c.is("font")) {
        // The font goes to the title label itself, so there is one for all states, unlike the
        // title and its colour.
        if (auto f = c.font())
            b.titleLabel()->setFont(*f);
    } else if (c.is("titleEdgeInsets") || c.is("imageEdgeInsets") || c.is("contentEdgeInsets")) {
        // The three inset keys share one conversion, and the key is tested again only to choose
        // the setter. The last branch needs no test because contentEdgeInsets is the only key
        // left.
        auto insets = readInsets(c.value);
        if (!insets)
            c.bad = true;
        else if (c.is("titleEdgeInsets"))
            b.setTitleEdgeInsets(*insets);
        else if (c.is("imageEdgeInsets"))
            b.setImageEdgeInsets(*insets);
        else
            b.setContentEdgeInsets(*insets);
    } else {
        return applyControl(b, c);
    }
    return true;
}

// The text properties that labels, text fields and text views share.
template <class TextHolder> bool applyTextStyle(TextHolder& t, Context& c) {
    // Works for any type that has these four setters. A false answer leaves the key to the caller,
    // which then tries its own list.
    if (c.is("text")) {
        if (auto s = c.text())
            t.setText(*s);
    } else if (c.is("textColor")) {
        if (auto color = c.color(c.value))
            t.setTextColor(*color);
    } else if (c.is("font")) {
        if (auto f = c.font())
            t.setFont(*f);
    } else if (c.is("textAlignment")) {
        if (auto a = c.alignment())
            t.setTextAlignment(*a);
    } else {
        return false;
    }
    return true;
}

bool applyLabel(Label& l, Context& c) {
    // Shared text keys come first, and a true answer ends the search even when the value was bad.
    if (applyTextStyle(l, c))
        return true;
    if (c.is("numberOfLines")) {
        // Zero is accepted as a line count, a negative number is not.
        if (c.value.isInteger() && c.value.asInteger() >= 0)
            l.setNumberOfLines(static_cast<int>(c.value.asInteger()));
        else
            c.bad = true;
    } else {
        return false;
    }
    return true;
}

bool applyTextField(TextField& t, Context& c) {
    if (applyTextStyle(t, c))
        return true;
    if (c.is("placeholder")) {
        if (auto s = c.text())
            t.setPlaceholder(*s);
    } else if (c.is("keyboardType")) {
        // The number in each of these calls is the highest value that the file may give for that
        // enumeration.
        if (auto k = c.enumeration<KeyboardType>(8))
            t.setKeyboardType(*k);
    } else if (c.is("returnKeyType")) {
        if (auto r = c.enumeration<ReturnKeyType>(11))
            t.setReturnKeyType(*r);
    } else if (c.is("clearButtonMode")) {
        if (auto m = c.enumeration<FieldViewMode>(3))
            t.setClearButtonMode(*m);
    } else if (c.is("borderStyle")) {
        if (auto b = c.enumeration<BorderStyle>(3))
            t.setBorderStyle(*b);
    } else if (c.is("secureTextEntry")) {
        if (auto f = c.flag())
            t.setSecureTextEntry(*f);
    } else {
        // A text field is a control as well, so keys such as "enabled" are settled there.
        return applyControl(t, c);
    }
    return true;
}

bool applyScrollView(ScrollView& s, Context& c) {
    if (c.is("contentSize")) {
        // Sizes and insets have no converter in Context, so these branches set bad themselves.
        if (auto size = readSize(c.value))
            s.setContentSize(*size);
        else
            c.bad = true;
    } else if (c.is("contentInset")) {
        if (auto insets = readInsets(c.value))
            s.setContentInset(*insets);
        else
            c.bad = true;
    } else if (c.is("bounces")) {
        if (auto f = c.flag())
            s.setBounces(*f);
    } else if (c.is("scrollEnabled")) {
        if (auto f = c.flag())
            s.setScrollEnabled(*f);
    } else if (c.is("showsVerticalScrollIndicator")) {
        if (auto f = c.flag())
            s.setShowsVerticalScrollIndicator(*f);
    } else if (c.is("showsHorizontalScrollIndicator")) {
        if (auto f = c.flag())
            s.setShowsHorizontalScrollIndicator(*f);
    } else {
        return false;
    }
    return true;
}

bool applyTextView(TextView& t, Context& c) {
    if (applyTextStyle(t, c))
        return true;
    if (c.is("editable")) {
        if (auto f = c.flag())
            t.setEditable(*f);
    } else if (c.is("selectable")) {
        if (auto f = c.flag())
            t.setSelectable(*f);
    } else {
        // A text view also scrolls, so keys such as "contentInset" or "bounces" are left to the
        // scroll view's list.
        return applyScrollView(t, c);
    }
    return true;
}

bool applyTableView(TableView& t, Context& c) {
    if (c.is("rowHeight")) {
        if (auto n = c.number())
            t.setRowHeight(*n);
    } else if (c.is("separatorStyle")) {
        if (auto s = c.enumeration<TableViewSeparatorStyle>(1))
            t.setSeparatorStyle(*s);
    } else {
        // As with text views, the keys that a table does not have itself are tried as scroll view
        // keys.
        return applyScrollView(t, c);
    }
    return true;
}

bool applyActivityIndicator(ActivityIndicator& a, Context& c) {
    if (c.is("color")) {
        if (auto color = c.color(c.value))
            a.setColor(*color);
    } else if (c.is("hidesWhenStopped")) {
        if (auto f = c.flag())
            a.setHidesWhenStopped(*f);
    } else if (c.is("animating")) {
        // This key triggers a call instead of storing a value: true starts the animation and false
        // stops it.
        if (auto f = c.flag())
            *f ? a.startAnimating() : a.stopAnimating();
    } else {
        return false;
    }
    return true;
}

bool applyController(ViewController& vc, Context& c) {
    if (c.is("title")) {
        if (auto t = c.text())
            vc.setTitle(*t);
    } else if (c.is("modalPresentationStyle")) {
        if (auto s = c.enumeration<PresentationStyle>(6))
            vc.setModalPresentationStyle(*s);
    } else if (c.is("modalTransitionStyle")) {
        if (auto s = c.enumeration<TransitionStyle>(3))
            vc.setModalTransitionStyle(*s);
    } else {
        return false;
    }
    return true;
}

bool applyKnown(Object& object, Context& c) {
    // Controllers are settled first and take only their own three keys; "backgroundColor" on a
    // controller is an unknown property, not one passed on to its view.
    if (auto* vc = dynamic_cast<ViewController*>(&object))
        return applyController(*vc, c);
    auto* view = dynamic_cast<View*>(&object);
    if (!view)
        return false;
    // The general view keys are tried before the type is looked at, so a key listed in applyView
    // never reaches the function of a specific type.
    if (applyView(*view, c))
        return true;
    // The first cast that fits decides, so specific types must stand before the types they derive
    // from: text views and tables before ScrollView, buttons and text fields before Control. With
    // ScrollView ahead of TableView, "rowHeight" on a table would count as unknown.
    if (auto* b = dynamic_cast<Button*>(view))
        return applyButton(*b, c);
    if (auto* t = dynamic_cast<TextField*>(view))
        return applyTextField(*t, c);
    if (auto* l = dynamic_cast<Label*>(view))
        return applyLabel(*l, c);
    if (auto* t = dynamic_cast<TextView*>(view))
        return applyTextView(*t, c);
    if (auto* t = dynamic_cast<TableView*>(view))
        return applyTableView(*t, c);
    if (auto* s = dynamic_cast<ScrollView*>(view))
        return applyScrollView(*s, c);
    if (auto* i = dynamic_cast<ImageView*>(view)) {
        // An image view adds just this one key to the general ones, so it has no function of its
        // own.
        if (!c.is("image"))
            return false;
        i->setImage(c.image(c.value));
        return true;
    }
    if (auto* a = dynamic_cast<ActivityIndicator*>(view))
        return applyActivityIndicator(*a, c);
    // Reached only by controls that are neither buttons nor text fields.
    if (auto* control = dynamic_cast<Control*>(view))
        return applyControl(*control, c);
    return false;
}

} // namespace

bool SceneProperties::apply(Object& object, const std::string& key, const Value& value,
                            const std::string& bundlePath, std::string& error) {
    Context c{key, value, bundlePath};
    // Tested before bad, which says something only about a key that was recognised.
    if (!applyKnown(object, c)) {
        error = "no property \"" + key + "\" on " + std::string(object.className());
        return false;
    }
    // Nothing is undone here: for a per-state property, the states with good values have already
    // been set when the failure is reported.
    if (c.bad) {
        error = "property \"" + key + "\" of " + std::string(object.className()) +
                " has a value of the wrong form";
        return false;
    }
    return true;
}

} // namespace platform
