#pragma once
// The scroll settings of a web view's content. They are kept and answered; the engines draw the
// page their own way (the off-screen WebKit view neither bounces nor shows insets).

namespace platform {

enum class ContentInsetAdjustment { Automatic, Never };

struct WebScrollSettings {
    bool bounces = true;
    bool scrollEnabled = true;
    ContentInsetAdjustment contentInsetAdjustment = ContentInsetAdjustment::Automatic;
};

} // namespace platform
