// portalwalk: walk through six rooms drawn one screen column at a time.
#include "app/app.h"

#include <ctime>

int main() {
    Run run;
    DescribeDemoWorld(&run.world);
    std::string error;
    if (!StartRun(&run, false, FrameTarget::Screen, &error))
        return StartUpFailed("portalwalk", error);

    Presentation* presentation = &run.presentation;
    FrameRate rate;
    StartFrameRate(&rate);
    while (!key[KEY_ESC] && !quit) {
        ComposeFrame(presentation->frameBuffer);
        CountFrame(&rate, std::time(nullptr));
        DrawStatus(presentation->frameBuffer, rate.fps);
        Present(presentation);
    }

    EndRun(&run);
    return 0;
}
END_OF_MAIN()
