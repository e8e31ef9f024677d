#pragma once
// A picture of the desktop shell's window as the display shows it, the real web page included
// (read back from the X server: the window must be mapped and not covered, as under Xvfb).

#include <gtk/gtk.h>

#include <string>

namespace ShellPicture {

// Writes the window's pixels as PNG; false (with the reason) when it cannot.
bool write(GtkWidget* window, const std::string& path, std::string* error = nullptr);

} // namespace ShellPicture
