#pragma once
// One sub-account of the signed-in account, as an element of the sub-account replies' "data".

#include "platform/foundation/Object.h"
#include "sdk/api/ReplyValue.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class DMNSubNameModel : public platform::Object {
public:
    using List = std::vector<std::shared_ptr<DMNSubNameModel>>;

    std::string_view className() const override { return "DMNSubNameModel"; }

    // A new record from one element: "nickname", "username", "sign" (through setSign) and
    // "login_time" by the reply text rule; other keys are ignored. An element that is not an
    // object names no sub-account and gives nullptr.
    static std::shared_ptr<DMNSubNameModel> initWithDictionary(const platform::Value* dictionary);

    // One record per object element of a reply's "data" array, in reply order; elements that are
    // not objects are left out, and a "data" that is missing or not an array gives the empty list.
    static List modelsWithReplyData(const platform::Value* data);

    const ReplyText& nickname() const { return nickname_; }
    void setNickname(ReplyText nickname) { nickname_ = std::move(nickname); }
    const ReplyText& username() const { return username_; }
    void setUsername(ReplyText username) { username_ = std::move(username); }
    // The server's sign without its first character.
    const ReplyText& sign() const { return sign_; }
    // Drops the first character: one character gives the empty text, the empty text and absent
    // stay as they are.
    void setSign(ReplyText sign);
    const ReplyText& login_time() const { return login_time_; }
    void setLogin_time(ReplyText login_time) { login_time_ = std::move(login_time); }

private:
    ReplyText nickname_;
    ReplyText username_;
    ReplyText sign_;
    ReplyText login_time_;
};
