#pragma once
// The reply of a web-page payment order. It carries its own message field `messge`;
// the inherited `mesage` stays absent.

#include "sdk/api/PVBaseResponse.h"

class NotifyServer : public PVBaseResponse {
public:
    std::string_view className() const override { return "NotifyServer"; }

    static std::shared_ptr<NotifyServer> responseWithDic(const platform::Value* dic);

    const ReplyText& messge() const { return messge_; }
    void setMessge(ReplyText messge) { messge_ = std::move(messge); }
    const ReplyText& url() const { return url_; }
    void setUrl(ReplyText url) { url_ = std::move(url); }

private:
    ReplyText messge_;
    ReplyText url_;
};
