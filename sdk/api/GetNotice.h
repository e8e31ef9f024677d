#pragma once
// The sign-in notice reply. Its fields are read inside "data"; `status` is always text and
// `content` keeps a null apart from a missing key.

#include "sdk/api/PVBaseResponse.h"

class GetNotice : public PVBaseResponse {
public:
    std::string_view className() const override { return "GetNotice"; }

    static std::shared_ptr<GetNotice> responseWithDic(const platform::Value* dic);

    // Absent (no "content"), the null value (a null "content"), or text. A notice whose content
    // is the null value is not shown.
    const std::optional<platform::Value>& content() const { return content_; }
    void setContent(std::optional<platform::Value> content) { content_ = std::move(content); }
    // The text form of "status": "(null)" when it is missing or null.
    const std::string& status() const { return status_; }
    void setStatus(std::string status) { status_ = std::move(status); }
    const ReplyText& noticeId() const { return noticeId_; }
    void setNoticeId(ReplyText noticeId) { noticeId_ = std::move(noticeId); }

private:
    std::optional<platform::Value> content_;
    std::string status_ = "(null)";
    ReplyText noticeId_;
};
