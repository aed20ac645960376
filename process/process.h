// The process, for the program and its tools: valid standard descriptors,
// the end signals, standard output that did not reach its file, and the
// exit. Nothing here needs the library or X: a tool that shows nothing links
// neither (platform/allegro/process.h adds what a screen needs).
#pragma once

#include <atomic>

// Set by the window's close button (on the library's event thread) and by an
// end signal; read anew at every loop test.
extern std::atomic<int> quit;

// First thing in main: opens descriptors 0, 1 and 2 on /dev/null where they
// are closed; notes how the process was started to treat signals (see
// TakeOverSignals).
void PrepareProcess(const char* program);
// The name given to PrepareProcess, for messages.
const char* ProgramName();
// What FinishProcess does first, before anything else: a library's shutdown.
void AtFinishProcess(void (*shutDown)());

// SIGTERM, SIGINT, SIGHUP and SIGQUIT ask the run to end: TakeOverSignals
// (by OpenScreen once the library is installed, or by a tool that opens no
// screen) gives them a handler that only records the signal and sets quit (a
// loop leaves at its next test); signals ignored at start (SIGINT in a
// script's background job, SIGHUP under nohup) stay ignored; the crash
// signals get back what they had before the library.
void NoteSignals();  // by PrepareProcess, before the library is installed
void TakeOverSignals();
// While the library starts, sets or switches a mode, the end signals are held
// on this thread and acted on when released. The library's threads, made
// then, keep them held for good, so they reach only this thread.
void HoldEndSignals();
void ReleaseEndSignals();
// For a tool waiting on input from fd: an end signal also puts /dev/null in
// its place, so a read waiting there ends at once. -1 before fd is closed.
void EndInputOnSignal(int fd);
// Flushes standard output. On a write that failed, now or before, prints
// "PROGRAM: cannot write to standard output: REASON" on stderr (only once)
// and returns false.
bool FlushStandardOutput();
// Flushes and closes standard output; false as FlushStandardOutput.
bool CloseStandardOutput();
// What main returns: the shutdown given to AtFinishProcess, if any; then, when a signal asked the
// run to end, ends the process by that signal (status 128 + its number); else returns status, or 1
// when standard output was not all written.
int FinishProcess(int status);
