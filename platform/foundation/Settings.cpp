/*
 * Finds the settings file, loads its dictionary on first use and hands out typed readings of it.
 * The typed getters go through value(), which loads under the lock, copies the entry out and
 * returns nothing for a missing key. The overloads with a fallback wrap the ones without. Path,
 * dictionary and the set of reported keys share one mutex-guarded state, which a process reset
 * clears so that the next reading chooses and loads a file again.
 */
#include "platform/foundation/Settings.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/CommandLine.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessScope.h"
#include "platform/foundation/PropertyList.h"

#include <mutex>
#include <set>

namespace platform {

namespace {

struct State {
    std::mutex mutex;
    std::optional<std::string> path;
    std::optional<platform::Dictionary> values;
    std::set<std::string> reported; // keys already logged as missing or wrong
};

// Allocated once and never deleted, so it can still be used while other static objects are being
// destroyed.
State& state() {
    static auto* s = new State;
    return *s;
}

// The flag beats the variable, which beats the bundle: with "--settings a.plist" and
// GH_SETTINGS=b.plist the result is a.plist.
std::string choosePath() {
    if (auto flag = CommandLine::flag("settings"))
        return *flag;
    if (auto variable = Environment::get("GH_SETTINGS"))
        return *variable;
    return Bundle::main()->resolve("Settings.plist");
}

// Called with the lock held.
void loadLocked() {
    if (state().values)
        return;
    state().path = choosePath();
    // Marks the load as done before reading, so a failed read leaves an empty dictionary and isn't
    // tried again on the next call.
    state().values.emplace();
    ProcessScope::onReset([] {
        // The mutex isn't recursive, so a reset must not be started by a thread that holds it.
        std::lock_guard lock(state().mutex);
        state().path.reset();
        state().values.reset();
        state().reported.clear();
    });
    std::string error;
    auto value = PropertyList::readFile(*state().path, &error);
    if (value && value->isObject())
        *state().values = value->asObject();
    else
        log::write("Settings: cannot read \"" + *state().path + "\" (" +
                   (value ? "not a dictionary" : error) + "); every setting reads as missing");
}

// Takes the lock itself, so callers must have released it. The first problem logged for a key
// silences later ones, even of another kind.
void reportOnce(const std::string& key, const std::string& problem) {
    std::string path;
    {
        std::lock_guard lock(state().mutex);
        if (!state().reported.insert(key).second)
            return;
        // Copied so that the log is written without holding the lock.
        path = state().path.value_or("");
    }
    log::write("Settings: the setting \"" + key + "\" " + problem + " in \"" + path + "\"");
}

} // namespace

std::string Settings::path() {
    std::lock_guard lock(state().mutex);
    // Before the first load the choice is made afresh and not stored; afterwards this is the path
    // that was really read.
    return state().path ? *state().path : choosePath();
}

platform::Dictionary Settings::all() {
    std::lock_guard lock(state().mutex);
    loadLocked();
    return *state().values;
}

std::optional<Value> Settings::value(const std::string& key) {
    {
        std::lock_guard lock(state().mutex);
        loadLocked();
        auto it = state().values->find(key);
        if (it != state().values->end())
            return it->second;
    }
    reportOnce(key, "is missing");
    return std::nullopt;
}

std::optional<std::string> Settings::text(const std::string& key) {
    auto found = value(key);
    if (!found)
        return std::nullopt;
    if (found->isText())
        return found->asText();
    // Integers and reals are named instead of isNumber(), which integer() and real() use to accept
    // booleans too.
    if (found->isInteger() || found->isReal())
        return textForm(*found);
    reportOnce(key, "is not a text");
    return std::nullopt;
}

std::optional<std::int64_t> Settings::integer(const std::string& key) {
    auto found = value(key);
    if (!found)
        return std::nullopt;
    if (found->isNumber())
        return found->asInteger();
    reportOnce(key, "is not a number");
    return std::nullopt;
}

std::optional<double> Settings::real(const std::string& key) {
    auto found = value(key);
    if (!found)
        return std::nullopt;
    if (found->isNumber())
        return found->asReal();
    reportOnce(key, "is not a number");
    return std::nullopt;
}

std::optional<bool> Settings::boolean(const std::string& key) {
    auto found = value(key);
    if (!found)
        return std::nullopt;
    if (found->isBoolean())
        return found->asBoolean();
    // Nonzero counts as true: 2 gives true, 0 gives false. A real or a text is reported instead.
    if (found->isInteger())
        return found->asInteger() != 0;
    reportOnce(key, "is not a boolean");
    return std::nullopt;
}

std::string Settings::text(const std::string& key, const std::string& fallback) {
    return text(key).value_or(fallback);
}

std::int64_t Settings::integer(const std::string& key, std::int64_t fallback) {
    // A stored 0 is kept; the fallback replaces just an absent result.
    return integer(key).value_or(fallback);
}

double Settings::real(const std::string& key, double fallback) {
    return real(key).value_or(fallback);
}

bool Settings::boolean(const std::string& key, bool fallback) {
    return boolean(key).value_or(fallback);
}

} // namespace platform
