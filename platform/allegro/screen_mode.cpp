// Switching between the full-screen and the windowed mode while running.
#include "platform/allegro/process.h"
#include "platform/allegro/screen.h"

namespace {

// Sets the 800 x 600 x 8 mode with this driver and makes what hangs on it
// again: the palette, the video pages and the frame buffer.
bool SetModeAndPresentation(int driver, Presentation* p, const PALETTE palette,
                            std::string* error) {
    request_refresh_rate(100);
    if (set_gfx_mode(driver, 800, 600, 0, 0) != 0) {
        *error = std::string("cannot set an 800 x 600 x 8 screen mode: ") + allegro_error;
        return false;
    }
    set_palette(palette);
    ShowPointer();
    return SetupPresentation(p, error);
}

}  // namespace

bool SwitchScreenMode(std::string* error) {
    Presentation* p = &screenPresentation;
    const RGB* palette = screenPalette;
    const int previous = gfx_driver->id;
    const int wanted = is_windowed_mode() ? GFX_AUTODETECT_FULLSCREEN : GFX_AUTODETECT_WINDOWED;
    // A signal now is acted on once the new mode stands.
    HoldEndSignals();
    // A mode change takes the screen and its video bitmaps with it.
    ReleasePresentation(p);
    const bool switched = SetModeAndPresentation(wanted, p, palette, error) ||
                          SetModeAndPresentation(previous, p, palette, error);
    ReleaseEndSignals();
    if (switched) ReadHeldKeys();
    NoteModeSwitch();
    return switched;
}
