// portalwalk [WORLD]: walk through rooms drawn one screen column at a time;
// the six built-in rooms, or the world in the file given.
#include "app/command_line.h"
#include "platform/allegro/desktop.h"
#include "platform/allegro/library.h"
#include "platform/allegro/process.h"

int main(int argc, char* argv[]) {
    PrepareLibraryProcess("portalwalk");
    const CommandLine commandLine = ReadCommandLine(argc, argv);
    return FinishProcess(commandLine.run
                             ? RunProgram("portalwalk", commandLine.world, commandLine.record)
                             : commandLine.status);
}
END_OF_MAIN()
