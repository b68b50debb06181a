#pragma once

namespace quillon {

// The whole program behind main(): --help and --version answered before Qt starts (so they
// need no display), then the application object, the start-up screen and the main window,
// with the files named on the command line added once the window runs. Returns the exit
// status: 0, or 2 for bad arguments.
int RunProgram(int& argc, char** argv);

} // namespace quillon
