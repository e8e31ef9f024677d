/*
 * Loads the storyboards and nibs of a bundle, shows their contents one at a time in a fresh
 * window, and collects what was drawn and what went wrong. Problems come from two sides: load
 * failures noted here, and log lines starting with "render:" caught by a temporary sink. That sink
 * refers to local variables, so it is in force just for the run and is replaced before the result
 * is returned.
 */
#include "platform/testkit/render/SceneRendering.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Scheduler.h"
#include "platform/render/Snapshot.h"
#include "platform/scene/Nib.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Storyboard.h"
#include "platform/testkit/render/Gallery.h"
#include "platform/ui/LayoutPass.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace platform::testkit {

namespace {

// The names of the bundle's scene files with one suffix, sorted.
std::vector<std::string> sceneNames(const std::string& bundlePath, const std::string& suffix) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields no names instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(bundlePath, ec)) {
        const std::string file = entry.path().filename().string();
        // Strictly longer, so a file named just like the suffix, with no scene name before it, is
        // left out.
        if (file.size() > suffix.size() &&
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(file.substr(0, file.size() - suffix.size()));
    }
    // Directory order is unspecified; sorting keeps the order of scenes and reports the same
    // between runs.
    std::sort(names.begin(), names.end());
    return names;
}

// Shows the window, lets the scene settle, draws and captures it, hides the window again.
void picture(const std::shared_ptr<Window>& window, const std::string& galleryName) {
    window->setHidden(false);
    Scheduler::main().runDue();
    LayoutPass::run();
    // A second round, for work that became due during layout.
    Scheduler::main().runDue();
    (void)Snapshot::ofScreen();
    // Writes a file just when the gallery is on. The snapshot above draws the screen either way,
    // so drawing problems reach the log in ordinary runs too.
    Gallery::capture(galleryName);
    // Hidden again so that this window does not show in the next scene's picture.
    window->setHidden(true);
    Scheduler::main().runDue();
}

std::shared_ptr<Window> newWindow() {
    auto window = std::make_shared<Window>(Screen::main().bounds());
    window->setBackgroundColor(Color::white());
    return window;
}

} // namespace

SceneRendering SceneRendering::ofBundle(const std::string& bundlePath) {
    SceneRendering out;
    // The empty sink is a stopgap: the current sink must be in hand before the one that forwards
    // to it can be built.
    auto previous = log::setSink({});
    log::setSink([&out, &previous](std::string_view line) {
        if (line.rfind("render:", 0) == 0)
            out.problems.emplace_back(line);
        // Lines are passed on as well as collected. Without an earlier sink they go to standard
        // error, with an explicit length because a string_view need not end in a zero byte.
        if (previous)
            previous(line);
        else
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });

    for (const auto& name : sceneNames(bundlePath, SceneFile::kStoryboardSuffix)) {
        auto storyboard = Storyboard::load(name, bundlePath);
        if (!storyboard) {
            out.problems.push_back(name + ": cannot be read");
            continue;
        }
        for (const auto& id : storyboard->sceneIdentifiers()) {
            // Reports use "Main/abc" for scene "abc" of storyboard "Main", while its picture is
            // named "Main-abc".
            const std::string scene = name + "/" + id;
            auto controller = storyboard->instantiateViewController(id);
            if (!controller) {
                out.problems.push_back(scene + ": the controller cannot be made");
                continue;
            }
            auto window = newWindow();
            ViewController::setRootViewController(*window, controller);
            picture(window, std::string(name).append("-").append(id));
            // Listed once drawn, even if drawing logged problems; callers need to look at both
            // lists.
            out.rendered.push_back(scene);
        }
    }

    for (const auto& name : sceneNames(bundlePath, SceneFile::kNibSuffix)) {
        auto nib = Nib::load(name, bundlePath);
        if (!nib) {
            out.problems.push_back(name + ": cannot be read");
            continue;
        }
        auto window = newWindow();
        bool any = false;
        // Top-level objects that are not views are skipped, and the views share one window and one
        // picture.
        for (const auto& object : nib->instantiate())
            if (auto view = std::dynamic_pointer_cast<View>(object)) {
                window->addSubview(view);
                any = true;
            }
        if (!any) {
            out.problems.push_back(name + ": no view among its top-level objects");
            continue;
        }
        picture(window, name);
        out.rendered.push_back(name);
    }

    // Passed as a copy because the sink being replaced still refers to `previous`.
    log::setSink(previous);
    return out;
}

} // namespace platform::testkit
