#pragma once
// Base of the SDK's reply records: the reply's status and message as text. Each record type
// builds itself from one reply object with its own class-level responseWithDic().

#include "platform/foundation/Object.h"
#include "sdk/api/ReplyValue.h"

#include <memory>
#include <string_view>
#include <utility>

class PVBaseResponse : public platform::Object {
public:
    std::string_view className() const override { return "PVBaseResponse"; }

    // The base type ignores the reply and gives an empty record.
    static std::shared_ptr<PVBaseResponse> responseWithDic(const platform::Value* dic);

    const ReplyText& code() const { return code_; }
    void setCode(ReplyText code) { code_ = std::move(code); }
    const ReplyText& mesage() const { return mesage_; }
    void setMesage(ReplyText mesage) { mesage_ = std::move(mesage); }

private:
    ReplyText code_;
    ReplyText mesage_;
};
