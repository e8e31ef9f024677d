#pragma once
// The stand-in SDK server's accounts: sign-up by name and by phone (with SMS codes written to the
// server's log), sign-in with session ids and signs, the real-name check, the notice, sign-out,
// role reports and the sub-account list. Passwords are kept only as salted hashes; a reply that
// carries a password echoes the one its request sent.
//
// The requests name the account by its user name alone. Everything that changes an account or
// reveals its sub-accounts' signs therefore needs a live session of that account, begun by an
// accepted sign-in and ended by sign-out.

#include "servers/SdkServiceContext.h"

namespace servers {

class SdkAccountService {
public:
    explicit SdkAccountService(SdkServiceContext& context) : context_(context) {}

    // Registers the handlers of the account paths.
    void install(SdkServer& server);

    SdkReply signIn(const SdkServerRequest& request);
    SdkReply registerByName(const SdkServerRequest& request);
    SdkReply sendSmsCode(const SdkServerRequest& request);
    SdkReply registerByPhone(const SdkServerRequest& request);
    SdkReply checkRealName(const SdkServerRequest& request);
    SdkReply notice(const SdkServerRequest& request);
    SdkReply signOut(const SdkServerRequest& request);
    SdkReply reportRole(const SdkServerRequest& request);
    SdkReply subAccounts(const SdkServerRequest& request);
    // "login/iosaddxiaohao": a new sub-account with the nickname "x" (1 to 8 characters), up to
    // the limit; answers the whole list like the listing.
    SdkReply addSubAccount(const SdkServerRequest& request);

private:
    // The sub-account list of a reply, each with a fresh sign; the first listing of a game makes
    // one. Nothing when no random bytes can be had.
    std::optional<platform::Array> listing(const std::string& name, const std::string& game);
    static std::string subAccountName(const std::string& name, const std::string& game, std::size_t n);

    // A new account, or the refusal text.
    std::optional<std::string> createAccount(const std::string& userName, const std::string& phone,
                                             const std::string& password);

    SdkServiceContext& context_;
};

// Whether the text is a resident identity number: 17 digits and a check character (digit or "X")
// that matches the weighted sum of the 17.
bool isIdentityNumber(std::string_view number);

} // namespace servers
