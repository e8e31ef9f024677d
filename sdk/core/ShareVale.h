#pragma once
// The SDK's one shared store: the application's settings ("PV.plist" and the channel folder of
// the main bundle, cached once found) and the sign-in state (persisted; read from the stores on
// every access and flushed at once on every change). The password lives in the credential store.

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ShareVale : public platform::Object {
public:
    using Text = std::optional<std::string>;

    // Created on first use; a new process (ProcessScope::reset()) drops it like distroyInstance.
    static std::shared_ptr<ShareVale> sharedInstance();
    // Drops the shared instance; the next sharedInstance() starts with empty caches.
    static void distroyInstance();

    std::string_view className() const override { return "ShareVale"; }

    // Settings. A value is cached once found; until then every access reads the bundle again.
    Text gameID();
    Text appID();
    Text chanelid();
    Text appKey();
    Text phoneType();
    Text version();
    // These replace the cached value (nothing clears it, so the next access reads again).
    void setGameID(Text gameID) { gameID_ = std::move(gameID); }
    void setAppID(Text appID) { appID_ = std::move(appID); }
    void setChanelid(Text chanelid) { chanelid_ = std::move(chanelid); }
    void setAppKey(Text appKey) { appKey_ = std::move(appKey); }
    void setPhoneType(Text phoneType) { phoneType_ = std::move(phoneType); }
    void setVersion(Text version) { version_ = std::move(version); }

    // "PV.plist" of the main bundle, read afresh; nothing when missing or not a dictionary.
    std::optional<platform::Dictionary> getPVPlist() const;

    // Sign-in state. Setting nothing removes the stored value.
    Text userName() const;
    void setUserName(const Text& userName);
    Text passWord() const;
    void setPassWord(const Text& passWord);
    Text sid() const;
    void setSid(const Text& sid);
    Text subUserName() const;
    void setSubUserName(const Text& subUserName);
    Text noticeId() const;
    void setNoticeId(const Text& noticeId);
    // The coin balance exactly as the pay-ways reply gave it. A null balance removes the stored
    // one (the defaults store holds no null), so a stale balance never survives.
    std::optional<platform::Value> ptbValue() const;
    void setPtbValue(const std::optional<platform::Value>& ptbValue);
    // Read as a signed 32-bit integer and widened; 0 when nothing is stored.
    std::uint64_t loginStyle() const;
    void setLoginStyle(std::uint64_t loginStyle);

    // In memory only.
    const Text& userID() const { return userID_; }
    void setUserID(Text userID) { userID_ = std::move(userID); }
    const Text& productName() const { return productName_; }
    void setProductName(Text productName) { productName_ = std::move(productName); }
    const Text& productDesc() const { return productDesc_; }
    void setProductDesc(Text productDesc) { productDesc_ = std::move(productDesc); }

private:
    Text settingFromPVPlist(Text& cache, const char* key) const;

    Text gameID_;
    Text appID_;
    Text chanelid_;
    Text appKey_;
    Text phoneType_;
    Text version_;
    Text userID_;
    Text productName_;
    Text productDesc_;
};
