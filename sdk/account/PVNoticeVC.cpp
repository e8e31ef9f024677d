/*
 * Keeps the notice read-only, fits the page to the view holding it and passes the close button on
 * to the owner's block.
 */
#include "sdk/account/PVNoticeVC.h"

#include "platform/scene/ClassRegistry.h"
#include "sdk/account/SdkAccountClasses.h"

void PVNoticeVC::viewDidLoad() {
    ViewController::viewDidLoad();
    if (auto text = textView())
        text->setEditable(false);
}

void PVNoticeVC::didMoveToParentViewController(platform::ViewController* parent) {
    ViewController::didMoveToParentViewController(parent);
    // Asks only for a view that is already loaded, so sizing never triggers loading. A null
    // parent, as on removal, changes nothing.
    const auto page = viewIfLoaded();
    if (const auto holder = page ? page->superview() : nullptr; parent && holder)
        page->setFrame(holder->bounds());
}

void PVNoticeVC::doCloseBtnClick() {
    if (!noticeHiddenBlock_)
        return;
    // The block usually takes the page off the screen and out of its parent.
    const auto keep = shared_from_this();
    // The block runs from a copy, so it may replace noticeHiddenBlock_ while running; keep holds
    // the page until it returns.
    const HiddenBlock block = noticeHiddenBlock_;
    block(*this);
}

void PVNoticeVC::registerClass() {
    platform::ClassRegistry::shared()
        .add<PVNoticeVC>("PVNoticeVC", "PlatformViewController")
        .outlet("textView", &PVNoticeVC::textView_)
        .action("doCloseBtnClick", &PVNoticeVC::doCloseBtnClick);
}

void SdkAccountClasses::registerPVNoticeVC() {
    PVNoticeVC::registerClass();
}
