/*
 * Holds the application's settings and the sign-in state behind one shared object. Settings are
 * worked out on first use and stay in memory, so a found or set value wins over the bundle for as
 * long as the instance lives. Sign-in values have no copy in memory: their getters and setters go
 * to the user defaults, or through SecureItems for the password, so they outlive a dropped
 * instance. The user id and the product texts exist in the object alone and are lost with it.
 */
#include "sdk/core/ShareVale.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/ProcessSingleton.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "sdk/core/SecureItems.h"

#include <algorithm>

namespace {

// Keys of the persisted sign-in values. Values stored under an old key are no longer found after a
// key is changed, so a rename needs a move of the stored data.
constexpr const char* userNameKey = "PV_username";
constexpr const char* passWordKey = "PV_pwd";
constexpr const char* sidKey = "PV_sid";
constexpr const char* subUserNameKey = "PV_subUserName";
constexpr const char* loginStyleKey = "PV_LoginStyle";
constexpr const char* noticeIdKey = "PV_noticeId";
constexpr const char* ptbValueKey = "PV_ptbValue";

platform::ProcessSingleton<ShareVale> instance;

// A setting may be written as a number in the property list; it is read as its decimal text.
ShareVale::Text settingText(const platform::Dictionary& plist, const char* key) {
    auto found = plist.find(key);
    if (found == plist.end())
        return std::nullopt;
    const platform::Value& value = found->second;
    if (value.isText() || value.isNumber())
        return platform::textForm(value);
    // A value of any other kind counts as missing, so the caller has nothing to cache.
    return std::nullopt;
}

// Stores a text, or removes the key when there is none. An empty text is not "none": it is written
// as it is. Both cases are flushed at once.
void storeText(const char* key, const ShareVale::Text& text) {
    auto defaults = platform::UserDefaults::standard();
    if (text)
        defaults->set(key, *text);
    else
        defaults->remove(key);
    defaults->flush();
}

} // namespace

std::shared_ptr<ShareVale> ShareVale::sharedInstance() {
    return instance.get([] { return std::make_shared<ShareVale>(); });
}

void ShareVale::distroyInstance() {
    instance.drop();
}

// ---- settings ------------------------------------------------------------------------------

std::optional<platform::Dictionary> ShareVale::getPVPlist() const {
    std::optional<std::string> path = platform::Bundle::main()->pathForResource("PV", "plist");
    if (!path)
        return std::nullopt;
    std::optional<platform::Value> plist = platform::PropertyList::readFile(*path);
    if (!plist || !plist->isObject())
        return std::nullopt;
    return plist->asObject();
}

// Looks in the cache first and fills it from the property list otherwise. The cache is the
// caller's own member, passed by reference, which is how this const method can change it. A
// missing key leaves it empty, so the next access reads the file again.
ShareVale::Text ShareVale::settingFromPVPlist(Text& cache, const char* key) const {
    if (cache)
        return cache;
    if (std::optional<platform::Dictionary> plist = getPVPlist())
        cache = settingText(*plist, key);
    return cache;
}

ShareVale::Text ShareVale::gameID() {
    return settingFromPVPlist(gameID_, "PORVEL_GAMEID");
}
ShareVale::Text ShareVale::appID() {
    return settingFromPVPlist(appID_, "PORVEL_APPID");
}
ShareVale::Text ShareVale::appKey() {
    return settingFromPVPlist(appKey_, "PORVEL_APPKEY");
}

// The channel folder wins over the PORVEL_AGENT setting, which serves only when the folder is
// missing, cannot be listed or is empty.
ShareVale::Text ShareVale::chanelid() {
    if (chanelid_)
        return chanelid_;

    // The raw name of the first entry of the channel folder; a name of spaces only still counts,
    // giving the empty channel id rather than the default.
    std::string fileName;
    std::string folder = platform::Bundle::main()->resolve("PVAppInfo/Channel");
    if (platform::FileSystem::exists(folder)) {
        std::optional<std::vector<std::string>> listing = platform::FileSystem::deepListing(folder);
        if (listing && !listing->empty())
            fileName = listing->front();
    }

    Text defaultChannel;
    if (std::optional<platform::Dictionary> plist = getPVPlist())
        defaultChannel = settingText(*plist, "PORVEL_AGENT");

    if (!fileName.empty()) {
        // A name such as "ch 01" becomes the channel id "ch01"; spaces and line feeds go wherever
        // they stand, not just at the ends.
        std::erase_if(fileName, [](char c) { return c == ' ' || c == '\n'; });
        chanelid_ = fileName;
    } else {
        // Without a default either, the cache stays empty and the next access searches the bundle
        // again.
        chanelid_ = defaultChannel;
    }
    return chanelid_;
}

ShareVale::Text ShareVale::phoneType() {
    // A fixed value unless setPhoneType() gave another; setting nothing brings "3" back on the
    // next access.
    if (!phoneType_)
        phoneType_ = "3";
    return phoneType_;
}

ShareVale::Text ShareVale::version() {
    if (version_)
        return version_;
    // An empty text is no version: it is not kept, so the next access asks the system again.
    std::string found = platform::DeviceInfo::osVersion();
    if (!found.empty())
        version_ = std::move(found);
    return version_;
}

// ---- sign-in state ---------------------------------------------------------------------------

ShareVale::Text ShareVale::userName() const {
    return platform::UserDefaults::standard()->text(userNameKey);
}
void ShareVale::setUserName(const Text& userName) {
    storeText(userNameKey, userName);
}

ShareVale::Text ShareVale::passWord() const {
    // This read can also write: a password still in the user defaults is moved to the credential
    // store on the way. The converter decides which old values can move.
    return SecureItems::read(passWordKey, SecureItems::textFromDefaults);
}
void ShareVale::setPassWord(const Text& passWord) {
    // The converter is needed here too: with it, a convertible old copy in the user defaults is
    // dropped after a successful write. Otherwise, once the password is removed, the next
    // passWord() would bring the old one back.
    SecureItems::write(passWordKey, passWord, SecureItems::textFromDefaults);
}

ShareVale::Text ShareVale::sid() const {
    return platform::UserDefaults::standard()->text(sidKey);
}
void ShareVale::setSid(const Text& sid) {
    storeText(sidKey, sid);
}

ShareVale::Text ShareVale::subUserName() const {
    return platform::UserDefaults::standard()->text(subUserNameKey);
}
void ShareVale::setSubUserName(const Text& subUserName) {
    storeText(subUserNameKey, subUserName);
}

ShareVale::Text ShareVale::noticeId() const {
    return platform::UserDefaults::standard()->text(noticeIdKey);
}
void ShareVale::setNoticeId(const Text& noticeId) {
    storeText(noticeIdKey, noticeId);
}

std::optional<platform::Value> ShareVale::ptbValue() const {
    return platform::UserDefaults::standard()->object(ptbValueKey);
}

void ShareVale::setPtbValue(const std::optional<platform::Value>& ptbValue) {
    auto defaults = platform::UserDefaults::standard();
    // The order of the tests matters: set() runs only for a real value, and when it refuses that
    // value the key is removed, so the previous balance does not stay behind.
    if (!ptbValue || ptbValue->isNull() || !defaults->set(ptbValueKey, *ptbValue))
        defaults->remove(ptbValueKey);
    defaults->flush();
}

// The step through the signed 64-bit type keeps the sign while widening: a stored -1 comes back as
// 18446744073709551615.
std::uint64_t ShareVale::loginStyle() const {
    // A stored -1 widens as the signed 32-bit value it reads as.
    return static_cast<std::uint64_t>(
        static_cast<std::int64_t>(platform::UserDefaults::standard()->integer(loginStyleKey)));
}

void ShareVale::setLoginStyle(std::uint64_t loginStyle) {
    auto defaults = platform::UserDefaults::standard();
    // The unsigned value is stored as signed, so 18446744073709551615 goes in as -1 and
    // loginStyle() turns it back.
    defaults->set(loginStyleKey, platform::Value(static_cast<long long>(loginStyle)));
    defaults->flush();
}
