#pragma once
// The SDK's small text services on texts: MD5 in hexadecimal, the signed query of the user-centre
// pages, order numbers, the paths of the SDK resource bundle and its images, and a few validators,
// trimmers and a GB 18030 URL encoder kept for screens to come. None of them fails.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace URLEncode {

// The setting that holds the user-centre signing key (9 characters). Never logged or shown.
inline constexpr const char* kUserCentreSignKeySetting = "UserCentreSignKey";
// The SDK resource bundle: the resource "ZIDEZ" of type "bundle" in the main bundle.
inline constexpr const char* kResourceBundleName = "ZIDEZ";

// MD5 of the text's UTF-8 bytes up to the first zero byte, as 32 lower-case hexadecimal digits.
std::string md5String(std::string_view text);
// "%02x" per byte.
std::string stringFromBytes(const std::uint8_t* bytes, std::size_t length);

// "?gid=..&gameid=..&sid=..&username=..&logintime=..&sign=..", signed with the user-centre key.
// The time in the signed text and in the query is the same whole number of seconds; a missing
// value is "(null)". The signature is taken over the plain values; in the query each value is
// percent-escaped (UTF-8; all but ASCII letters, digits and "-_.!~*'()"), so that a user name
// holding "&", "=" or "#" cannot add or cut fields.
std::string getWebViewURLArgument();
// Milliseconds since 1970 followed by a random 0 to 9999 (no padding).
std::string getOrderNumber();

// "ZIDEZ.bundle/<name>" when the main bundle holds the SDK resource bundle, else the name as it is.
std::string getImagePath(const std::string& imageName);
// The SDK resource bundle's path, or the main bundle's when it is missing.
std::string getBundlePath();

// Every character but ASCII letters, digits, "-", "." and "_" becomes the percent-escapes of its
// GB 18030 bytes.
std::string URLEncodedString(std::string_view text);

bool isEmptyOrWhitespace(std::string_view text);
// Space characters and tabs at both ends.
std::string trimmedWhitespaceString(std::string_view text);
// Those and line breaks.
std::string trimmedWhitespaceAndNewlineString(std::string_view text);

// Mainland mobile numbers by prefix, or a landline number with its area code.
bool isTelephone(std::string_view text);
// The RFC 5322 general address pattern, matched against the lower-cased text.
bool isEmail(std::string_view text);
// 6 to 20 characters with at least one digit and one ASCII letter.
bool isWeakPswd(std::string_view text);
// Whether the signature equals md5String of "username=%@&appkey=%@&logintime=%@"; a missing
// argument is written as "(null)".
bool isSignWithUserName(std::string_view signature, const std::optional<std::string>& userName,
                        const std::optional<std::string>& appkey,
                        const std::optional<std::string>& sinceTime);

} // namespace URLEncode
