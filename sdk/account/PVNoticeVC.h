#pragma once
// The sign-in notice page: a read-only text and a close button that hands the page back to its
// owner. The owner (the sign-in chain) sets the text and `noticeHiddenBlock`, shows the page as a
// child screen and removes it from within the block; the page never removes itself, so a page
// without a block cannot be closed by the user.
//
// Layout: the scene "PVNoticeVC" of the storyboard "PVUserShow". Main thread only.

#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>

class PVNoticeVC : public platform::ViewController {
public:
    using HiddenBlock = std::function<void(PVNoticeVC& page)>;

    std::string_view className() const override { return "PVNoticeVC"; }

    std::shared_ptr<platform::TextView> textView() const { return textView_.lock(); }
    const HiddenBlock& noticeHiddenBlock() const { return noticeHiddenBlock_; }
    void setNoticeHiddenBlock(HiddenBlock block) { noticeHiddenBlock_ = std::move(block); }

    // The text can be read and scrolled, not changed by the user.
    void viewDidLoad() override;
    // Once a child, the page covers the view its owner put it on, whatever that view's size (the
    // scene is laid out for a portrait screen; its card stays centred).
    void didMoveToParentViewController(platform::ViewController* parent) override;
    // The close button: runs noticeHiddenBlock with this page, when there is one.
    void doCloseBtnClick();

    static void registerClass();

private:
    std::weak_ptr<platform::TextView> textView_;
    HiddenBlock noticeHiddenBlock_;
};
