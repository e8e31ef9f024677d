// game_host: the game host program.
//
//   game_host [--bundle DIR] [--data-dir DIR] [--settings FILE] [--screen=WxH] [--landscape]
//             [--snapshot-dir=DIR] [--open-url URL] [--register-schemes]
//
// The flags are the platform's (AppLauncher::main) and the desktop shell's (DesktopShell::main).

#include "app/GameHostMain.h"

int main(int argc, char** argv) {
    return GameHostMain::main(argc, argv);
}
