#pragma once
// The program's entry: everything the application needs before it starts (every scene class the
// storyboards name, the application delegate's class, the adapter's log forms), then the desktop
// shell with "AppDelegate" as the delegate's class. The main storyboard is the one the main
// bundle's information list names, loaded by the platform.

namespace GameHostMain {

// Registers the screen modules' classes, the game screen and the application delegate, and
// installs the adapter's log forms. Idempotent.
void prepare();
// prepare(), then the desktop shell and the application (platform::DesktopShell::main); returns
// the exit status once the application has ended.
int main(int argc, char** argv);

} // namespace GameHostMain
