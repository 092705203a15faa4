// Program.h: the program's start-up and message loop, as main() runs them.
#pragma once

// Initialises the application, titles it "Vennik", creates Form1 (the main
// window) and Form2, and runs the message loop until the application ends.
// A failure while a form is loaded goes to the caller. When another Vennik
// runs in the session, asks it to show its about picture and returns at once.
void RunVennik();
