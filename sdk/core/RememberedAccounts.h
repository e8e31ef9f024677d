#pragma once
// The remembered accounts ("PV_accounts"): the accounts that signed in on this device, oldest
// first, newest last, each user name at most once. Kept in the credential store as one text item,
// the compact JSON list of [user name, password] pairs.
//
// Nothing stored is lost by a rewrite: an entry that is not such a pair (left by another build or
// damaged) is not shown, but remember() keeps it where it was; an item that is not a JSON list at
// all is kept, as a text, as the first entry of the list that replaces it. An earlier build's list
// in the user defaults is moved whole; anything else there stays (see SecureItems). Logged by
// count and key only, never a name or a password.

#include <optional>
#include <string>
#include <vector>

struct RememberedAccount {
    std::string userName;
    std::string passWord;

    bool operator==(const RememberedAccount&) const = default;
};

class RememberedAccounts {
public:
    using List = std::vector<RememberedAccount>;

    // The whole stored list; no stored list, or one that cannot be read, is the empty list.
    // Entries that are not pairs of texts are left out.
    static List load();

    // Replaces the whole stored list with this one, at once (entries that load() leaves out go
    // too). Returns false when the credential store could not be written (the stored list is then
    // unchanged).
    static bool store(const List& accounts);

    // After an accepted sign-in: the first entry with this user name is removed, the new pair is
    // appended, and the list is stored at once. Every other stored entry stays as it is.
    static bool remember(const std::string& userName, const std::string& passWord);

    // The list's item text, and its reading (nothing when it is not a list).
    static std::string encode(const List& accounts);
    static std::optional<List> decode(const std::string& text);
};
