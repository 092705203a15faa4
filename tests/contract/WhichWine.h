// WhichWine.h: which Wine runs the contract tests, so that a test that pins what
// Windows does can say where a Wine departs from it and pin what that Wine does
// instead. Each backend has its own file (WhichWineSim.cpp, WhichWineWin32.cpp).
#pragma once

namespace contract {

// The major version of the Wine that runs the tests (8, 10); 0 on Windows and on
// the simulated desktop, which both do what Windows does.
int WineMajorVersion();

}  // namespace contract
