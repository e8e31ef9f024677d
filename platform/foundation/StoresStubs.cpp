// Placeholder definitions so that dependents link while the stores are being written.
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/CommandLine.h"
#include "platform/foundation/CredentialStore.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Description.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RandomSource.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/SystemClock.h"
#include "platform/foundation/UserDefaults.h"

namespace platform {
namespace log {
// Discards the message, so problems that callers report through the log leave no trace.
void write(std::string_view) {}
// The given sink is dropped and a default-constructed one returned; passing that back later
// changes nothing.
Sink setSink(Sink) {
    return {};
}
// The result is the same for any input, so neither the content nor the length of the secret shows.
std::string maskSecret(std::string_view) {
    return "****";
}
} // namespace log
namespace description {
Forms setForms(Forms) {
    return {};
}
Forms defaultForms() {
    return {};
}
// The three overloads give an empty text whatever they are passed.
std::string describe(const Value&) {
    return {};
}
std::string describe(const platform::Object&) {
    return {};
}
std::string describe(const platform::Array&) {
    return {};
}
} // namespace description
// Time stands still: the difference between two readings is 0, so a loop waiting for this clock to
// move on would not end.
double SystemClock::nowSeconds() {
    return 0;
}
std::int64_t SystemClock::nowMilliseconds() {
    return 0;
}
// The source is ignored, so both readings stay 0 after one is installed.
void SystemClock::setSource(Source) {}
// The result is the lower bound: uniform(3, 9) gives 3 on each call, whatever source or seed was
// set.
std::int64_t RandomSource::uniform(std::int64_t low, std::int64_t) {
    return low;
}
void RandomSource::setSource(Source) {}
void RandomSource::seed(std::uint64_t) {}
std::string DeviceInfo::osVersion() {
    return {};
}
std::string DeviceInfo::advertisingIdentifier() {
    return {};
}
std::string DeviceInfo::machineIdentifier() {
    return {};
}
// Unlike the three text getters above, this one can say "none", and does.
std::optional<std::string> DeviceInfo::bundleIdentifier() {
    return {};
}
// The four overrides drop their argument, so the getters above answer the same before and after.
void DeviceInfo::overrideOsVersion(std::optional<std::string>) {}
void DeviceInfo::overrideAdvertisingIdentifier(std::optional<std::string>) {}
void DeviceInfo::overrideMachineIdentifier(std::optional<std::string>) {}
void DeviceInfo::overrideBundleIdentifier(std::optional<std::string>) {}
// Both forms discard the arguments, so arguments() stays empty and flag() finds nothing after a
// call.
void CommandLine::set(int, const char* const*) {}
void CommandLine::set(std::vector<std::string>) {}
std::vector<std::string> CommandLine::arguments() {
    return {};
}
std::optional<std::string> CommandLine::flag(std::string_view) {
    return {};
}
std::optional<std::string> Environment::get(std::string_view) {
    return {};
}
// Nothing is recorded, so get() still returns nothing for an overridden name.
void Environment::override(std::string_view, std::optional<std::string>) {}
void Environment::clearOverride(std::string_view) {}
std::string DataFolder::path() {
    return {};
}
// Gives back the bare name without a folder; opened as a path, it is taken relative to the working
// directory.
std::string DataFolder::file(const std::string& name) {
    return name;
}
bool DataFolder::ensure() {
    return false;
}
// No file is touched. The status is whatever a value-initialised ReadResult carries, and
// readStoreFile branches on it.
AtomicFile::ReadResult AtomicFile::read(const std::string&) {
    return {};
}
// Fails without filling in the error text, so a caller that prints it sees what it put there
// beforehand.
bool AtomicFile::write(const std::string&, const std::vector<std::uint8_t>&, mode_t, std::string*) {
    return false;
}
void AtomicFile::simulateCrashBeforeRename(bool) {}
// Returns nothing and leaves the error text alone, as do parse() and serialize() below.
std::optional<Value> PropertyList::readFile(const std::string&, std::string*) {
    return {};
}
std::optional<Value> PropertyList::parse(const Bytes&, std::string*) {
    return {};
}
std::optional<Bytes> PropertyList::serialize(const Value&, Format, std::string*) {
    return {};
}
bool PropertyList::writeFile(const std::string&, const Value&, Format, std::string*) {
    return false;
}
// Makes a new object on each call, so two callers don't share an instance and pointers from
// separate calls compare unequal.
std::shared_ptr<UserDefaults> UserDefaults::standard() {
    return std::make_shared<UserDefaults>(std::string());
}
UserDefaults::UserDefaults(std::string path) : path_(std::move(path)) {}
UserDefaults::~UserDefaults() = default;
std::optional<Value> UserDefaults::object(const std::string&) const {
    return {};
}
std::optional<std::string> UserDefaults::text(const std::string&) const {
    return {};
}
std::int32_t UserDefaults::integer(const std::string&) const {
    return 0;
}
double UserDefaults::real(const std::string&) const {
    return 0;
}
bool UserDefaults::boolean(const std::string&) const {
    return false;
}
// The value is dropped and false returned; object() for the same key still gives nothing.
bool UserDefaults::set(const std::string&, Value) {
    return false;
}
void UserDefaults::remove(const std::string&) {}
bool UserDefaults::flush() {
    return false;
}
// A new object per call here too, never null.
std::shared_ptr<CredentialStore> CredentialStore::standard() {
    return std::make_shared<CredentialStore>(std::string());
}
CredentialStore::CredentialStore(std::string path) : path_(std::move(path)) {}
std::optional<CredentialStore::Item> CredentialStore::item(const std::string&) const {
    return {};
}
std::optional<std::string> CredentialStore::text(const std::string&) const {
    return {};
}
// Keeps nothing, so item() and text() stay empty after a call.
bool CredentialStore::setItem(const std::string&, Item) {
    return false;
}
bool CredentialStore::removeItem(const std::string&) {
    return false;
}
// The three queries agree with one another: no path exists, as a folder or as a file.
bool FileSystem::exists(const std::string&) {
    return false;
}
bool FileSystem::isFolder(const std::string&) {
    return false;
}
bool FileSystem::isFile(const std::string&) {
    return false;
}
// Returns no listing at all, which a caller can tell apart from the empty listing of an empty
// folder.
std::optional<std::vector<std::string>> FileSystem::deepListing(const std::string&) {
    return {};
}
// Puts one slash between the parts without looking at them: "a" and "b" give "a/b", while "a/" and
// "b" give "a//b".
std::string FileSystem::join(const std::string& folder, const std::string& relative) {
    return folder + "/" + relative;
}
// Never null, so main()->resolve(...) can be called directly; atPath() below returns null and has
// to be checked first.
std::shared_ptr<Bundle> Bundle::main() {
    return std::make_shared<Bundle>(std::string());
}
std::shared_ptr<Bundle> Bundle::atPath(const std::string&) {
    return {};
}
Bundle::Bundle(std::string path) : path_(std::move(path)) {}
std::optional<std::string> Bundle::pathForResource(const std::string&, const std::string&,
                                                   const std::string&) const {
    return {};
}
// The bundle's own path plays no part: resolve("Settings.plist") gives "Settings.plist".
std::string Bundle::resolve(const std::string& relative) const {
    return relative;
}
std::optional<platform::Object> Bundle::info() const {
    return {};
}
std::optional<std::string> Bundle::identifier() const {
    return {};
}
std::string Settings::path() {
    return {};
}
platform::Object Settings::all() {
    return {};
}
// Every key reads as absent, and the typed getters below answer the same without calling this one.
std::optional<Value> Settings::value(const std::string&) {
    return {};
}
std::optional<std::string> Settings::text(const std::string&) {
    return {};
}
std::optional<std::int64_t> Settings::integer(const std::string&) {
    return {};
}
std::optional<double> Settings::real(const std::string&) {
    return {};
}
std::optional<bool> Settings::boolean(const std::string&) {
    return {};
}
// The four overloads with a fallback hand it straight back: integer("n", 5) gives 5.
std::string Settings::text(const std::string&, const std::string& fallback) {
    return fallback;
}
std::int64_t Settings::integer(const std::string&, std::int64_t fallback) {
    return fallback;
}
double Settings::real(const std::string&, double fallback) {
    return fallback;
}
bool Settings::boolean(const std::string&, bool fallback) {
    return fallback;
}
} // namespace platform
