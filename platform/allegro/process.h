// The process of a program that opens the library's screen: the process
// helpers (process/process.h), and what the library and X add to them.
// Declarations only: a file that never opens the screen includes no header
// of the library.
#pragma once

#include "process/process.h"

// First thing in main, in place of PrepareProcess: that, and a lost X
// display then ends the run at once with one line "PROGRAM: lost the
// connection to the X display" and status 1; FinishProcess shuts the library
// down (its screen mode left first). Every shared-memory segment the library
// makes for the screen is its owner's alone (mode 600) and marked for
// removal from the start: it goes with the last process holding it, however
// the run ends (process.cpp).
void PrepareLibraryProcess(const char* program);
