// The command line: the help, the version, the usage line and what a run is
// asked for.
#pragma once

// Exit status for a wrong argument or a bad world file.
constexpr int kBadArgumentStatus = 2;

// What the command line asks for: a run (in the world file named, or the
// built-in world when null; written to the recording named, when not null),
// or an exit with this status once ReadCommandLine has printed the help, the
// version or the usage line.
struct CommandLine {
    bool run;
    int status;
    const char* world;
    const char* record;
};
CommandLine ReadCommandLine(int argc, char* argv[]);
