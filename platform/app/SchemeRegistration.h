#pragma once
// Makes the desktop open URLs of some schemes with a program: a desktop entry
// "<applications>/<desktopId>.desktop" that declares x-scheme-handler/<scheme> for each scheme
// (and its lower-case form, which GIO looks up), with "Exec=<command...> %u"; then
// update-desktop-database refreshes the folder's cache, through which xdg-mime and xdg-open find
// the handler. <applications> is $XDG_DATA_HOME/applications, else ~/.local/share/applications.
//
// The entry is written atomically. Every word of the command must be made of letters, digits and
// "_ . / : = , + @ -": xdg-open splits the Exec line at spaces and knows no quoting, so anything
// else is refused rather than written in a form that would run something else. Programs are
// spawned directly (no shell).

#include <string>
#include <vector>

namespace platform {

struct SchemeHandler {
    std::string desktopId;            // letters, digits, "_", "." and "-"; no ".desktop"
    std::string name;                 // shown by desktops; one line
    std::vector<std::string> command; // the program (absolute path) and its leading arguments
    std::vector<std::string> schemes;
};

class SchemeRegistration {
public:
    static std::string applicationsFolder();
    static std::string entryPath(const std::string& desktopId);
    // The entry's text; empty, with the reason in *error, when the handler cannot be written.
    static std::string desktopEntry(const SchemeHandler& handler, std::string* error = nullptr);
    // Writes the entry and refreshes the cache; false with the reason in *error.
    static bool install(const SchemeHandler& handler, std::string* error = nullptr);

    // Whether a word can stand in an Exec line as it is.
    static bool isPlainWord(const std::string& word);
};

} // namespace platform
