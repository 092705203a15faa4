// main.cpp: the entry of Vennik.exe. A failure that escapes start-up (the tray
// icon cannot be added) gets the run-time's error report and a non-zero exit.
#include "app/Program.h"
#include "platform/vcl/Application.h"

int main() { return vcl::RunProgram(RunVennik); }
