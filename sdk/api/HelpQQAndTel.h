/*
 * Adds four optional texts to the base record, filled together by the static factory. Whether the
 * request succeeded has to be judged from the fields themselves, since no status is kept.
 */
#pragma once
// The reply of the customer-service request; every field is read inside "data" and
// `code` stays absent.

#include "sdk/api/PVBaseResponse.h"

class HelpQQAndTel : public PVBaseResponse {
public:
    std::string_view className() const override { return "HelpQQAndTel"; }

    static std::shared_ptr<HelpQQAndTel> responseWithDic(const platform::Value* dic);

    const ReplyText& QQ() const { return QQ_; }
    void setQQ(ReplyText QQ) { QQ_ = std::move(QQ); }
    const ReplyText& TEL() const { return TEL_; }
    void setTEL(ReplyText TEL) { TEL_ = std::move(TEL); }
    // Kept as text; nothing here checks that it is a number, so convert it with care.
    const ReplyText& ttbRate() const { return ttbRate_; }
    void setTtbRate(ReplyText ttbRate) { ttbRate_ = std::move(ttbRate); }
    const ReplyText& libaoShow() const { return libaoShow_; }
    void setLibaoShow(ReplyText libaoShow) { libaoShow_ = std::move(libaoShow); }

private:
    ReplyText QQ_;
    ReplyText TEL_;
    ReplyText ttbRate_;
    ReplyText libaoShow_;
};
