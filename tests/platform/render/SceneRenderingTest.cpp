/*
 * Draws the scenes of a bundle one after another and checks what was drawn, what was reported as a
 * problem and which pictures were written. One test builds its own small bundle with both good and
 * broken scenes, so names, order and messages can be compared exactly. The other runs over the
 * resource bundle in the source tree and looks only for drawing problems.
 */
#include "RenderFixture.h"

#include "platform/gfx/Image.h"
#include "platform/testkit/render/Gallery.h"
#include "platform/testkit/render/SceneRendering.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace platform;
using platform::testkit::SceneRendering;
namespace fs = std::filesystem;

namespace {

// Two scenes that can be drawn and one whose controller class does not exist, so a single file
// gives both results and a problem.
const char* const kStoryboard = R"({
  "initialScene": "panel",
  "scenes": [
    {"identifier": "panel", "controller": {"class": "PlatformViewController", "view": {
      "class": "View", "frame": [0, 0, 375, 667], "properties": {"backgroundColor": "#336699"},
      "children": [
        {"class": "View", "frame": [37.5, 150, 300, 310],
         "properties": {"backgroundColor": "white", "cornerRadius": 12}, "children": [
          {"class": "Label", "frame": [0, 10, 300, 30],
           "properties": {"text": "欢迎登录", "textAlignment": "center"}},
          {"class": "TextField", "frame": [18, 55, 264, 40],
           "properties": {"placeholder": "请输入账号", "borderStyle": 3}},
          {"class": "Button", "frame": [18, 110, 264, 44],
           "properties": {"title": {"normal": "登录"}, "backgroundColor": "orange"}}
        ]}
      ]}}},
    {"identifier": "busy", "controller": {"class": "PlatformViewController", "view": {
      "class": "View", "frame": [0, 0, 375, 667], "children": [
        {"class": "ActivityIndicator", "frame": [167, 300, 40, 40], "properties": {"color": "gray"}}
      ]}}},
    {"identifier": "unknown", "controller": {"class": "NoSuchController"}}
  ]
})";

// A nib has a list of objects and no scene identifiers, so its result is named after the file
// alone: "Cell".
const char* const kNib = R"({
  "objects": [
    {"class": "View", "frame": [0, 100, 375, 44], "properties": {"backgroundColor": "white"}, "children": [
      {"class": "Label", "frame": [15, 0, 300, 44], "properties": {"text": "小号一"}}
    ]}
  ]
})";

// The temporary stream is closed at the end of the statement, so the file is complete before the
// bundle is read.
void write(const fs::path& path, const char* text) {
    std::ofstream(path) << text;
}

} // namespace

TEST_F(RenderFixture, EverySceneOfABundleIsDrawnAndGoesToTheGallery) {
    const fs::path bundle = fs::path(::testing::TempDir()) / "scenes.bundle";
    const fs::path gallery = fs::path(::testing::TempDir()) / "scene-gallery";
    // Leftovers of an earlier run would add scenes to the result or stand in for pictures that
    // were not written.
    fs::remove_all(bundle);
    fs::remove_all(gallery);
    fs::create_directories(bundle);
    fs::create_directories(gallery);
    write(bundle / "Fixture.storyboard.json", kStoryboard);
    write(bundle / "Cell.nib.json", kNib);
    write(bundle / "Broken.nib.json", "not a scene");

    // Set only around the rendering, so that later captures in this process write nothing.
    setenv(testkit::Gallery::kFolderVariable, gallery.c_str(), 1);
    const SceneRendering result = SceneRendering::ofBundle(bundle.string());
    unsetenv(testkit::Gallery::kFolderVariable);

    // "busy" comes before "panel" although the storyboard lists it second, and the nib follows the
    // storyboard's scenes. A scene that fails does not stop the ones after it.
    EXPECT_EQ(result.rendered, (std::vector<std::string>{"Fixture/busy", "Fixture/panel", "Cell"}));
    EXPECT_EQ(result.problems, (std::vector<std::string>{"Fixture/unknown: the controller cannot be made",
                                                         "Broken: cannot be read"}));
    // The slash of "Fixture/busy" becomes a hyphen in the picture's name.
    for (const char* picture : {"Fixture-busy.png", "Fixture-panel.png", "Cell.png"})
        EXPECT_EQ(Image::pngPixelSize((gallery / picture).string()), (Size{750, 1334})) << picture;
    // Each scene's window was hidden again.
    EXPECT_TRUE(near(pixels().at({100, 300}), Color::white()));
}

TEST_F(RenderFixture, TheScenesOfTheResourceBundleDrawWithoutProblems) {
    // Scenes whose classes belong to the SDK are drawn by the SDK's own tests, which register them.
    const fs::path bundle = fs::path(__FILE__).parent_path() / "../../../bundle/ZIDEZ.bundle";
    // The path is built from this source file's location, so the source tree has to be present
    // where the test runs.
    ASSERT_TRUE(fs::is_directory(bundle));
    const SceneRendering result = SceneRendering::ofBundle(bundle.string());
    // Only problems marked "render:" fail the test; others, such as a controller that cannot be
    // made, are accepted here.
    for (const auto& problem : result.problems)
        EXPECT_EQ(problem.find("render:"), std::string::npos) << problem;
}
