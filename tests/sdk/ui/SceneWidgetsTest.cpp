// The SDK widgets made by scene files: the image-above-title button laid out at its awake step,
// and the loading ring built from the file's frame.

#include "platform/scene/Nib.h"
#include "platform/scene/Storyboard.h"
#include "platform/testkit/Clock.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "platform/testkit/ui/UiDriver.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "sdk/ui/DMNImageTitleBtn.h"
#include "sdk/ui/PVBaseVC.h"
#include "sdk/ui/PVProgressDP.h"
#include "sdk/ui/SdkWidgetClasses.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Rect;

// The header of a PNG file of w x h pixels: all that image loading reads.
std::string pngHeader(unsigned w, unsigned h) {
    // The length is given because the literal contains zero bytes: built from the bare literal,
    // the string would end after eight bytes. It must be kept in step with the text, here 16.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Writes each size as four bytes, highest first, whatever the byte order of the machine: 30
    // becomes 00 00 00 1E.
    for (unsigned v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            png += static_cast<char>((v >> shift) & 0xFF);
    // Again an explicit length, as the last three bytes are zero. The result is 16 + 8 + 5 = 29
    // bytes with no pixel data, enough for an image's size but not for drawing it.
    png += std::string("\x08\x06\0\0\0", 5);
    return png;
}

// Tests pick the children by position, the button at 0 and the ring at 1, so their order here
// matters. The image is named without its extension; SetUp() writes it as por_user.png.
const char* const kPanelNib = R"({
  "objects": [
    {"class": "View", "frame": [0, 0, 300, 200], "children": [
      {"class": "DMNImageTitleBtn", "id": "kefu", "frame": [10, 10, 100, 80],
       "properties": {"image": "por_user", "title": "客服"}},
      {"class": "PVProgressDP", "id": "loading", "frame": [20, 100, 144, 85]}
    ]}
  ]
})";

// The connection ties the two ids together: the field's delegate outlet is set to the controller
// "screen". Renaming an id means changing it in both places.
const char* const kScreenStoryboard = R"({
  "initialScene": "base",
  "scenes": [
    {"identifier": "base",
     "controller": {"class": "PVBaseVC", "id": "screen",
                    "view": {"class": "View", "frame": [0, 0, 375, 667], "children": [
                      {"class": "TextField", "id": "field", "frame": [20, 100, 200, 30]}
                    ]}},
     "connections": [{"kind": "outlet", "from": "field", "name": "delegate", "to": "screen"}]}
  ]
})";

class SceneWidgetsTest : public platform::testkit::ClockTest {
protected:
    // The base class sets up first, then the bundle files are written. The SDK classes are
    // registered before a test loads a scene, since the scene files name them by string.
    void SetUp() override {
        ClockTest::SetUp();
        env_ = std::make_unique<platform::testkit::TempAppEnvironment>();
        env_->writeBundleFile("por_user.png", pngHeader(30, 30));
        env_->writeBundleFile("Panel.nib.json", kPanelNib);
        env_->writeBundleFile("Screen.storyboard.json", kScreenStoryboard);
        SdkWidgetClasses::registerClasses();
    }
    // Undoes SetUp() in reverse: the environment goes before the base class is torn down.
    void TearDown() override {
        env_.reset();
        ClockTest::TearDown();
    }
    // Gives null when the file does not load, when it yields no objects or when the first one is
    // not a view. Callers therefore assert the result before using it.
    std::shared_ptr<platform::View> loadPanel() {
        auto nib = platform::Nib::load("Panel", env_->bundlePath());
        if (!nib)
            return nullptr;
        auto objects = nib->instantiate();
        return objects.empty() ? nullptr : std::dynamic_pointer_cast<platform::View>(objects[0]);
    }

    std::unique_ptr<platform::testkit::TempAppEnvironment> env_;
};

TEST_F(SceneWidgetsTest, ImageTitleButtonFromASceneHasItsTitleUnderItsImage) {
    auto panel = loadPanel();
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->subviews().size(), 2U);
    auto button = std::dynamic_pointer_cast<DMNImageTitleBtn>(panel->subviews()[0]);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->className(), "DMNImageTitleBtn");
    // Both numbers come from the 30 x 30 size in the image's header: the title moves left by the
    // image's width, 30, and down by its height plus the gap, 30 + 5 = 35.
    EXPECT_EQ(button->titleEdgeInsets(), (platform::EdgeInsets{0, -30, -35, 0}));
    const Rect image = button->imageView()->frame();
    const Rect title = button->titleLabel()->frame();
    // Both frames are in the button's coordinates, so the middle is half its width of 100 and its
    // x of 10 in the panel plays no part.
    EXPECT_DOUBLE_EQ(image.midX(), 50);
    EXPECT_DOUBLE_EQ(title.midX(), 50);
    EXPECT_DOUBLE_EQ(title.minY() - image.maxY(), 5);
}

TEST_F(SceneWidgetsTest, LoadingRingFromASceneIsBuiltFromTheFilesFrame) {
    auto panel = loadPanel();
    ASSERT_TRUE(panel);
    auto progress = std::dynamic_pointer_cast<PVProgressDP>(panel->subviews().at(1));
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->frame(), Rect(20, 100, 144, 85));
    ASSERT_TRUE(progress->replayer());
    // The ring takes the size of the file's frame but not its origin: it starts at 0, 0 inside the
    // view, and the dot sits at half of 144.
    EXPECT_EQ(progress->replayer()->frame(), Rect(0, 0, 144, 85));
    EXPECT_EQ(progress->dotLayer()->position(), (platform::Point{72, 10}));
    EXPECT_EQ(progress->layer()->sublayers().size(), 1U); // one ring, built once

    progress->showWithTitle("正在注册");
    // Two ticks of 0.2 s, the first moment at which the text differs from the initial three dots.
    platform::testkit::advance(0.4);
    EXPECT_EQ(progress->label()->text(), "正在注册..");
    // A shown ring keeps itself alive until dismissed, so without this call it would outlast the
    // panel with its timer still pending.
    progress->dismiss();
}

TEST_F(SceneWidgetsTest, AScreenFromAStoryboardIsTheDelegateOfItsFields) {
    auto storyboard = platform::Storyboard::load("Screen", env_->bundlePath());
    ASSERT_TRUE(storyboard);
    auto screen = std::dynamic_pointer_cast<PVBaseVC>(storyboard->instantiateInitialViewController());
    ASSERT_TRUE(screen);
    auto window = std::make_shared<platform::Window>(Rect(0, 0, 375, 667));
    platform::ViewController::setRootViewController(*window, screen);
    window->makeKeyAndVisible();
    ASSERT_TRUE(screen->navigationItem()->leftBarButtonItem()); // viewDidLoad made the back item

    auto field = std::dynamic_pointer_cast<platform::TextField>(screen->view()->subviews().at(0));
    ASSERT_TRUE(field);
    // The cast brings the screen to its delegate base, so both sides are pointers of one type. The
    // address of a base may differ from that of the whole object.
    EXPECT_EQ(field->delegate().get(), static_cast<platform::TextFieldDelegate*>(screen.get()));
    platform::testkit::UiDriver ui;
    ui.type(field, "abc");
    // Return ends the editing and leaves the typed text as it was.
    ui.pressReturn(field);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(field->text(), "abc");
}

} // namespace
