// Fuzzes the scene-file readers: the input as the text of a scene file, read as a storyboard
// (every scene instantiated, its view tree built and laid out) and as a nib (instantiated). Bad
// files may only give log lines and left-out parts.

#include "FuzzScratch.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/ProcessScope.h"
#include "platform/scene/Nib.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Storyboard.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzscratch::quietLog();
    if (size > platform::SceneFile::kMaxBytes)
        return 0;
    // As SceneFile::read takes a file: JSON with an object at the top.
    auto document = platform::json::read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!document || !document->isObject())
        return 0;
    {
        auto storyboard = std::make_shared<platform::Storyboard>("Fuzz", fuzzscratch::folder(), *document);
        for (const std::string& identifier : storyboard->sceneIdentifiers()) {
            auto report = std::make_shared<platform::SceneReport>();
            if (auto controller = storyboard->instantiateViewController(identifier, report))
                controller->view()->layoutIfNeeded();
        }
        platform::SceneReport report;
        platform::Nib nib("Fuzz", fuzzscratch::folder(), *document);
        for (const auto& object : nib.instantiate(nullptr, &report))
            if (auto view = std::dynamic_pointer_cast<platform::View>(object))
                view->layoutIfNeeded();
    }
    platform::ProcessScope::reset(); // whatever the scenes scheduled or cached goes
    return 0;
}
