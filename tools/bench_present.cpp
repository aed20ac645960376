// portalwalk-bench-present [--frames N] [--plain] [--world FILE] [ROUTE]: the
// timed demo (tools/bench.h), then the route once more, every frame shown on
// the library's screen and paced as the program shows it, with the frame
// rate and the gaps between frames shown.
//
// Exit status: 0 done, 1 start-up failed, the display lost or standard output
// lost, 2 bad arguments or route; ended by a signal, 128 + its number.
#include "platform/allegro/desktop.h"
#include "platform/allegro/process.h"
#include "tools/bench.h"

namespace {

bool OpenWindowOrScreen(const Palette& palette, std::string* error) {
    if (!OpenScreen(false, error)) return false;
    SetPalette(palette);
    return true;
}

const BenchScreen kLibraryScreen = {OpenWindowOrScreen, CloseScreen, ScreenFrame, &kDesktop};

}  // namespace

int main(int argc, char** argv) {
    PrepareLibraryProcess("portalwalk-bench-present");
    return FinishProcess(RunBench(argc, argv, &kLibraryScreen));
}
