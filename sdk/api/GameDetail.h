/*
 * Holds four optional texts taken from one reply by the static factory. Callers cannot tell
 * success from refusal by the inherited status, because the factory leaves it unset.
 */
#pragma once
// A game's details; every field is read inside "data".

#include "sdk/api/PVBaseResponse.h"

class GameDetail : public PVBaseResponse {
public:
    std::string_view className() const override { return "GameDetail"; }

    static std::shared_ptr<GameDetail> responseWithDic(const platform::Value* dic);

    const ReplyText& iconURL() const { return iconURL_; }
    // Takes the text by value and moves it in; an absent text clears the field.
    void setIconURL(ReplyText iconURL) { iconURL_ = std::move(iconURL); }
    const ReplyText& desc() const { return desc_; }
    void setDesc(ReplyText desc) { desc_ = std::move(desc); }
    // Plain text as the reply gave it; no URL form is checked here.
    const ReplyText& downLoadURL() const { return downLoadURL_; }
    void setDownLoadURL(ReplyText downLoadURL) { downLoadURL_ = std::move(downLoadURL); }
    const ReplyText& gameName() const { return gameName_; }
    void setGameName(ReplyText gameName) { gameName_ = std::move(gameName); }

private:
    ReplyText iconURL_;
    ReplyText desc_;
    ReplyText downLoadURL_;
    ReplyText gameName_;
};
