/*
 * Walks the top level of a bundle folder, loads each storyboard and nib it finds there, and
 * gathers one report per scene or nib. Problems of a storyboard file as a whole go to a separate
 * list, because they belong to no single scene. The result is a plain value that can then be asked
 * whether all went well, what went wrong, or whether one connection was made.
 */
#include "platform/testkit/scene/SceneChecker.h"

#include "platform/foundation/FileSystem.h"
#include "platform/scene/Nib.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Storyboard.h"
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <memory>

namespace platform::testkit {

namespace {

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the suffix.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

// A check that found no scenes and no file problems also counts as ok.
bool SceneCheck::ok() const {
    if (!fileProblems.empty())
        return false;
    return std::all_of(scenes.begin(), scenes.end(), [](const auto& s) { return s.second.problems.empty(); });
}

std::string SceneCheck::describe() const {
    std::string text;
    for (const auto& p : fileProblems)
        text += p + "\n";
    for (const auto& [name, report] : scenes)
        for (const auto& p : report.problems)
            text += p + "\n";
    return text;
}

bool SceneCheck::connected(const std::string& scene, const std::string& line) const {
    auto it = scenes.find(scene);
    if (it == scenes.end())
        return false;
    const auto& lines = it->second.connections;
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

SceneCheck SceneChecker::checkBundle(const std::string& bundlePath, const std::vector<std::string>& only) {
    SceneCheck check;
    const auto wanted = [&only](const std::string& key) {
        return only.empty() || std::find(only.begin(), only.end(), key) != only.end();
    };
    auto listing = FileSystem::deepListing(bundlePath);
    if (!listing) {
        check.fileProblems.push_back("no readable bundle folder " + bundlePath);
        return check;
    }
    for (const auto& entry : *listing) {
        // A slash means the entry lies in a subfolder; those scene files are not checked.
        if (entry.find('/') != std::string::npos)
            continue;
        if (endsWith(entry, SceneFile::kStoryboardSuffix)) {
            const std::string name =
                entry.substr(0, entry.size() - std::string(SceneFile::kStoryboardSuffix).size());
            // Storyboards are loaded before the filter is applied, since their scene names are not
            // known earlier. A storyboard's file problems are therefore reported even when `only`
            // names none of its scenes.
            SceneReport fileReport;
            auto storyboard = Storyboard::load(name, bundlePath, &fileReport);
            // Copied before the null test, so the reasons for a failed load are kept.
            check.fileProblems.insert(check.fileProblems.end(), fileReport.problems.begin(),
                                      fileReport.problems.end());
            if (!storyboard)
                continue;
            for (const auto& id : storyboard->sceneIdentifiers()) {
                std::string key = name;
                key += "/";
                key += id;
                if (!wanted(key))
                    continue;
                auto report = std::make_shared<SceneReport>();
                if (auto controller = storyboard->instantiateViewController(id, report))
                    controller->view();
                // Copied after view() has run, so that what loading the view reports is included.
                // A scene whose controller could not be made gets an entry too.
                check.scenes[key] = *report;
            }
        } else if (endsWith(entry, SceneFile::kNibSuffix)) {
            const std::string name =
                entry.substr(0, entry.size() - std::string(SceneFile::kNibSuffix).size());
            if (!wanted(name))
                continue;
            SceneReport report;
            if (auto nib = Nib::load(name, bundlePath, &report))
                nib->instantiate(nullptr, &report);
            // A nib's owner outlets only resolve with an owner; the checker has none to give.
            report.problems.erase(std::remove_if(report.problems.begin(), report.problems.end(),
                                                 [](const std::string& p) {
                                                     return p.find("\"owner\", which is not an object") !=
                                                            std::string::npos;
                                                 }),
                                  report.problems.end());
            // Stored even when the nib did not load, so the last loop does not also call it
            // missing.
            check.scenes[name] = report;
        }
    }
    // A name is looked up among the results, so a scene whose storyboard failed to load is listed
    // here as well as by its file's own problems.
    for (const auto& key : only)
        if (check.scenes.count(key) == 0)
            check.fileProblems.push_back("no scene " + key + " in " + bundlePath);
    return check;
}

} // namespace platform::testkit
