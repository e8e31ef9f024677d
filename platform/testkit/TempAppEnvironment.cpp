/*
 * Points the process at a temporary bundle and data folder through environment overrides, and
 * offers helpers that fill the bundle. Singletons are reset before the overrides are set and again
 * before they are cleared, so state from one test does not carry into the next. The writers report
 * failures to GoogleTest instead of throwing, and the property list helpers end in
 * writeBundleFile().
 */
#include "platform/testkit/TempAppEnvironment.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/ProcessScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace platform::testkit {

namespace fs = std::filesystem;

TempAppEnvironment::TempAppEnvironment() {
    bundle_ = folder_.path() + "/bundle";
    data_ = folder_.path() + "/data";
    fs::create_directories(bundle_);
    // The data folder is left for the stores to create, as on a first start.
    ProcessScope::reset();
    Environment::override("GH_BUNDLE_DIR", bundle_);
    Environment::override("GH_DATA_DIR", data_);
    Environment::override("GH_SETTINGS", std::nullopt);
}

TempAppEnvironment::~TempAppEnvironment() {
    // Comes first, so whatever the stores do while being dropped still happens under the overrides
    // and with the folders in place.
    ProcessScope::reset();
    Environment::clearOverride("GH_BUNDLE_DIR");
    Environment::clearOverride("GH_DATA_DIR");
    Environment::clearOverride("GH_SETTINGS");
}

std::string TempAppEnvironment::writeBundleFile(const std::string& relative, const std::string& contents) {
    // `relative` must not start with '/': joining an absolute path would discard the bundle
    // folder.
    fs::path path = fs::path(bundle_) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    if (!out)
        ADD_FAILURE() << "cannot write " << path;
    return path.string();
}

std::string TempAppEnvironment::writeBundlePlist(const std::string& relative, const Value& value,
                                                 PropertyList::Format format) {
    auto bytes = PropertyList::serialize(value, format);
    if (!bytes) {
        ADD_FAILURE() << "cannot serialise the property list for " << relative;
        // The empty path tells the caller that no file was written; the test has already been
        // marked as failed.
        return {};
    }
    // Built from a byte range, so zero bytes in a binary property list survive.
    return writeBundleFile(relative, std::string(bytes->begin(), bytes->end()));
}

std::string TempAppEnvironment::makeBundleFolder(const std::string& relative) {
    fs::path path = fs::path(bundle_) / relative;
    fs::create_directories(path);
    return path.string();
}

std::string TempAppEnvironment::writeSettings(const platform::Dictionary& settings) {
    return writeBundlePlist("Settings.plist", Value(settings));
}

} // namespace platform::testkit
