#pragma once
// The desktop shell: one GTK 3 window the size of the screen in which the layer's windows are
// drawn back to front by level, with each web view's real widget placed at its view's frame
// between the drawn parts below and above it, clipped by its ancestors and shown and hidden with
// it.
//
// Shape: a GtkOverlay whose main child is the drawing of everything below the first web view;
// each web view then adds a clipping container holding its widget and a drawing of what lies
// above it (up to the next web view); an input-only box on top takes every pointer event.
//
// Input: a pointer press is hit-tested like a touch (TouchRouter); when it lands on a web view
// the press, its moves and its release go to that view's widget, which also takes the keyboard;
// otherwise they become a touch that begins, moves and ends. Key presses go to the first
// responder of the front-most window that has one (KeyboardInput). A wheel over a web view goes
// to its widget; elsewhere it scrolls the scroll view under the pointer (TouchRouter::wheel),
// kWheelStep points a notch. With a snapshot folder, F12 and SIGUSR1 write a picture of the
// screen there.
//
// Redraw: after every turn of the main scheduler (the model may have changed), after input, and
// on every frame while something animates. Drawing only reads the model.
//
// Main thread only; GTK must be able to start (a display, or Xvfb).

#include "platform/app/shell/ShellOptions.h"
#include "platform/gfx/Geometry.h"

#include <gtk/gtk.h>

#include <memory>
#include <string>

namespace platform {

class DesktopShell {
public:
    // Points one wheel notch (or one unit of a smooth wheel's delta) scrolls.
    static constexpr double kWheelStep = 40;

    explicit DesktopShell(ShellOptions options = {});
    ~DesktopShell();
    DesktopShell(const DesktopShell&) = delete;
    DesktopShell& operator=(const DesktopShell&) = delete;

    // Sets the screen size (and landscape), opens the window and follows the scheduler's turns.
    // False (logged) when GTK cannot start.
    bool start();
    // Re-reads the model now: places the web widgets and redraws.
    void refresh();
    // Writes a picture of the screen into the snapshot folder (screen-N.png); false when none is
    // set or the file cannot be written.
    bool writeSnapshot();

    GtkWidget* window() const;
    // How many web widgets are placed (shown or not).
    std::size_t placedWebViews() const;

    // The product's entry with a shell: takes the shell's flags out of the arguments, opens the
    // shell once the main loop runs and hands the rest to AppLauncher::main. A malformed shell
    // flag ends the program with status 2.
    static int main(int argc, char** argv, const std::string& delegateClassName);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
