// The sign-in notice page as its owner shows it: read-only text, and a close button that only
// hands the page back.

#include "sdk/account/PVNoticeVC.h"
#include "platform/scene/Storyboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextView.h"
#include "sdk/core/NSString+URLEncode.h"
#include "tests/sdk/account/SubScreensFixture.h"

#include <gtest/gtest.h>

namespace {

using platform::testkit::Gallery;

const char* const kNotice = "亲爱的玩家：\n\n为了给大家带来更好的游戏体验，我们将于本周四 06:00-08:00 "
                            "进行停服维护，届时将无法登录游戏。维护完成后，所有玩家可领取补偿礼包一份。\n\n"
                            "感谢您的理解与支持！";

// The host has two holds on a shown page: its view among the subviews and the controller among the
// children. Tests that close a page check both, because removing one does not remove the other.
class NoticeFixture : public subscreens::SubScreensFixture {
protected:
    // Shows the page over the host as the sign-in chain does: its view on the host's view, the
    // page a child of the host, the text set after loading.
    std::shared_ptr<PVNoticeVC> show(const std::string& text, PVNoticeVC::HiddenBlock block = {}) {
        host_->view()->setBackgroundColor(platform::Color::white(0.18, 1));
        auto storyboard = platform::Storyboard::load("PVUserShow", URLEncode::getBundlePath());
        // Each step that can fail returns null, so a test stops at its own ASSERT_TRUE(page)
        // instead of crashing in here.
        if (!storyboard)
            return nullptr;
        auto page =
            std::dynamic_pointer_cast<PVNoticeVC>(storyboard->instantiateViewController("PVNoticeVC"));
        if (!page)
            return nullptr;
        // The block is in place before the view reaches the screen, so there is no moment when a
        // tap could find the button without it.
        page->setNoticeHiddenBlock(std::move(block));
        host_->view()->addSubview(page->view());
        page->textView()->setText(text);
        host_->addChildViewController(page);
        ui_.settle();
        return page;
    }
    // Looks the button up by its caption among what is on screen, so null also means that the page
    // is gone, which the closing test relies on. A first match that is no Button gives null too.
    std::shared_ptr<platform::Button> closeButton() const {
        auto found = ui_.findByText("我知道了");
        return found.empty() ? nullptr : std::dynamic_pointer_cast<platform::Button>(found.front());
    }
};

TEST_F(NoticeFixture, TheUserReadsTheTextButCannotChangeIt) {
    auto page = show(kNotice);
    ASSERT_TRUE(page);
    Gallery::capture("account-notice");
    auto text = page->textView();
    EXPECT_FALSE(text->isEditable());
    ui_.tap(text);
    EXPECT_FALSE(text->isFirstResponder());
    // Its owner still can.
    text->setText("新的公告");
    EXPECT_EQ(text->text(), "新的公告");
}

TEST_F(NoticeFixture, ANoticeWithoutContentIsAnEmptyPageThatStillCloses) {
    int closed = 0;
    // This block only counts and leaves the page where it is.
    auto page = show("", [&](PVNoticeVC&) { ++closed; });
    ASSERT_TRUE(page);
    Gallery::capture("account-notice-empty");
    EXPECT_EQ(page->textView()->text(), "");
    ui_.tap(closeButton());
    EXPECT_EQ(closed, 1);
}

TEST_F(NoticeFixture, ClosingHandsThePageToItsOwnerWhoTakesItAway) {
    std::vector<PVNoticeVC*> seen;
    auto page = show(kNotice, [&](PVNoticeVC& closing) {
        seen.push_back(&closing);
        closing.view()->removeFromSuperview();
        closing.removeFromParentViewController();
    });
    ASSERT_TRUE(page);
    // With the test's own reference dropped, the host's two holds should be the last ones. Once
    // the block lets go of both, expired() shows that nothing else, the block included, keeps the
    // page alive. The pointers in seen are only counted afterwards, never followed.
    std::weak_ptr<PVNoticeVC> weak = page;
    page.reset();
    ui_.tap(closeButton());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(host_->childViewControllers().empty());
    EXPECT_FALSE(closeButton());
}

TEST_F(NoticeFixture, OnALandscapeScreenThePageCoversItAndKeepsItsCardInTheMiddle) {
    // Turned before the page is created, so its view is laid out for the landscape size from the
    // start.
    ASSERT_TRUE(ui_.rotate(platform::Orientation::LandscapeRight));
    auto page = show(kNotice);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->view()->frame(), platform::Rect(0, 0, 667, 375));
    auto card = closeButton()->superview();
    // Half of 667 by 375 gives 333.5 and 187.5. The card is taken to be the button's direct
    // superview.
    EXPECT_EQ(card->center(), (platform::Point{333.5, 187.5}));
    Gallery::capture("account-notice-landscape");
}

TEST_F(NoticeFixture, WithoutACallbackTheCloseButtonDoesNothing) {
    // The block is left at its empty default here, so the tap must cope with having nothing to
    // call, and both of the host's holds must survive it.
    auto page = show(kNotice);
    ASSERT_TRUE(page);
    ui_.tap(closeButton());
    EXPECT_EQ(page->view()->superview(), host_->view());
    EXPECT_EQ(page->parentViewController(), host_);
}

} // namespace
