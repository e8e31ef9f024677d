/*
 * Turns a scheme handler into the text of a desktop entry and puts it where the desktop looks for
 * it. Checking and building come before the disk is touched: install() asks desktopEntry() for the
 * text and takes an empty result as a refusal. It then makes the folder, writes the file and runs
 * update-desktop-database, in that order, because the tool indexes what already lies in the
 * folder.
 */
#include "platform/app/SchemeRegistration.h"

#include "platform/app/ChildProgram.h"
#include "platform/app/DesktopUrlSystem.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace platform {

namespace {

// Gives back false so a caller can report and leave in one statement; with a null pointer the
// reason is dropped.
bool fail(std::string* error, const std::string& why) {
    if (error)
        *error = why;
    return false;
}

// The id becomes a file name: without '/' it cannot leave the folder, and a leading '.' would hide
// the file. The lambda takes unsigned char because isalnum is undefined for negative values.
bool isDesktopId(const std::string& id) {
    return !id.empty() && id.size() <= 200 && id.front() != '.' && id.front() != '-' &&
           std::all_of(id.begin(), id.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.' || c == '-'; });
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

// '%' is outside the set, so a word cannot be read as a field code such as %u. An empty word is
// refused because it would vanish between the spaces of the Exec line.
bool SchemeRegistration::isPlainWord(const std::string& word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), [](unsigned char c) {
        return std::isalnum(c) ||
               std::string_view("_./:=,+@-").find(static_cast<char>(c)) != std::string_view::npos;
    });
}

std::string SchemeRegistration::applicationsFolder() {
    if (auto xdg = Environment::get("XDG_DATA_HOME"); xdg && xdg->front() == '/')
        return FileSystem::join(*xdg, "applications");
    return FileSystem::join(Environment::get("HOME").value_or("/tmp"), ".local/share/applications");
}

std::string SchemeRegistration::entryPath(const std::string& desktopId) {
    return FileSystem::join(applicationsFolder(), desktopId + ".desktop");
}

std::string SchemeRegistration::desktopEntry(const SchemeHandler& handler, std::string* error) {
    if (!isDesktopId(handler.desktopId)) {
        fail(error, "the desktop id \"" + handler.desktopId + "\" is not letters, digits, '_', '.' and '-'");
        return {};
    }
    // A line break in the name would start a new key line in the entry.
    if (handler.name.empty() || handler.name.find_first_of("\r\n") != std::string::npos) {
        fail(error, "the handler's name must be one line");
        return {};
    }
    if (handler.command.empty() || handler.command.front().front() != '/') {
        fail(error, "the handler's program must be an absolute path");
        return {};
    }
    for (const auto& word : handler.command) {
        if (!isPlainWord(word)) {
            fail(error, "\"" + word +
                            "\" cannot stand in a desktop entry's command (only letters, digits and _ . / : "
                            "= , + @ -)");
            return {};
        }
    }
    if (handler.schemes.empty()) {
        fail(error, "no scheme to register");
        return {};
    }
    std::string types;
    std::set<std::string> seen;
    for (const auto& scheme : handler.schemes) {
        if (!DesktopUrlSystem::isValidScheme(scheme)) {
            fail(error, "\"" + scheme + "\" is not a URL scheme");
            return {};
        }
        // GIO looks schemes up in lower case, xdg-mime as they are written.
        for (const auto& form : {scheme, lower(scheme)}) {
            // The set drops repeats: "Foo" adds the forms Foo and foo, while "foo" gives the same
            // form twice and is added once.
            if (seen.insert(form).second)
                types += "x-scheme-handler/" + form + ";";
        }
    }
    std::string exec;
    for (const auto& word : handler.command)
        exec += word + " ";
    // Each word has left a space behind it, so {"/opt/app", "-x"} becomes "/opt/app -x %u"; the
    // launcher puts the URL in place of %u.
    exec += "%u";
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           handler.name +
           "\n"
           "Exec=" +
           exec +
           "\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "MimeType=" +
           types + "\n";
}

bool SchemeRegistration::install(const SchemeHandler& handler, std::string* error) {
    const std::string text = desktopEntry(handler, error);
    // desktopEntry() has filled *error by now.
    if (text.empty())
        return false;
    const std::string folder = applicationsFolder();
    if (!DataFolder::ensure(folder))
        return fail(error, "cannot create " + folder);
    std::string why;
    if (!AtomicFile::write(entryPath(handler.desktopId), std::vector<std::uint8_t>(text.begin(), text.end()),
                           0644, &why))
        return fail(error, "cannot write " + entryPath(handler.desktopId) + ": " + why);
    // No status means the tool did not run, a non-zero one that it ran and failed. In both cases
    // the entry written above stays on disk.
    const auto status = ChildProgram::run({"update-desktop-database", folder});
    if (!status)
        return fail(error, "update-desktop-database could not be run (desktop-file-utils)");
    if (*status != 0)
        return fail(error, "update-desktop-database failed with status " + std::to_string(*status));
    return true;
}

} // namespace platform
