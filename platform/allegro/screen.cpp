// The screen on the library: the mode, full screen or windowed, the video
// pages and the frame buffer, presentation by page flipping or double
// buffering, the status lines, and the interface the program runs on.
#include "platform/allegro/screen.h"
#include "platform/allegro/process.h"

#include <cstdio>

int UseVideoMemory;
Presentation screenPresentation;
PALETTE screenPalette;

namespace {

void CloseProc() { quit = 1; }

// On a screen smaller than the mode the library sets it all the same, the
// picture centred with its edges, the status lines among them, off the
// screen. The run goes on; this says why it looks so.
void WarnOfSmallScreen() {
    int width, height;
    if (get_desktop_resolution(&width, &height) != 0) return;
    if (width >= SCREEN_W && height >= SCREEN_H) return;
    std::fprintf(stderr,
                 "%s: the X screen is %d x %d, smaller than %d x %d: the edges of the picture, "
                 "the status lines among them, are off the screen\n",
                 ProgramName(), width, height, SCREEN_W, SCREEN_H);
}

bool OpenScreenHeld(bool windowed, std::string* error) {
    if (!StartScreen(windowed, error)) return false;
    WarnOfSmallScreen();
    return SetupPresentation(&screenPresentation, error);
}

}  // namespace

bool StartScreen(bool windowedOnly, std::string* error) {
    // Without a reachable X display the library installs no system driver,
    // and every later call would crash: this result must be examined.
    if (allegro_init() != 0) {
        *error = "cannot open the X display (DISPLAY is unset or no server answers there)";
        return false;
    }
    TakeOverSignals();
    set_close_button_callback(CloseProc);
    request_refresh_rate(100);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    text_mode(-1);
#pragma GCC diagnostic pop
    // On X11 the library only emulates the vertical retrace, from its timer:
    // without it vsync returns at once, frames run at a thousand a second and
    // every key tap walks and turns the viewer many times over. Should the
    // timer fail, the run goes on unpaced.
    install_timer();
    if (install_keyboard() != 0) {
        *error = "cannot install the keyboard";
        return false;
    }
    // No repeats of a held key, in the buffer or in the presses passed to
    // WatchKeys' callback: a held key that toggles something must toggle it
    // once, not at the repeat rate.
    set_keyboard_rate(0, 0);
    WatchKeys();
    set_color_depth(8);
    if (windowedOnly || set_gfx_mode(GFX_AUTODETECT, 800, 600, 0, 0) != 0) {
        if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 800, 600, 0, 0) != 0) {
            *error = std::string("cannot set an 800 x 600 x 8 screen mode: ") + allegro_error;
            set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
            return false;
        }
    }
    WatchMouse();
    return true;
}

bool SetupPresentation(Presentation* p, std::string* error) {
    p->pageIndex = 0;
    p->videoPages[0] = create_video_bitmap(SCREEN_W, SCREEN_H);
    p->videoPages[1] = create_video_bitmap(SCREEN_W, SCREEN_H);
    p->frameBuffer = nullptr;
    p->timer.tickMs = 0;
    if (p->videoPages[0] == nullptr) {
        *error = "cannot create a video page";
        ReleasePresentation(p);
        return false;
    }
    if (p->videoPages[1] == nullptr) {
        show_video_bitmap(p->videoPages[0]);
        UseVideoMemory = 0;
        // Without the timer the retrace paces, or nothing does, as before.
        StartFrameTimer(&p->timer);
    } else {
        UseVideoMemory = 1;
    }
    p->frameBuffer = create_system_bitmap(SCREEN_W, SCREEN_H);
    if (p->frameBuffer == nullptr) {
        *error = "cannot create the frame buffer";
        ReleasePresentation(p);
        return false;
    }
    return true;
}

void Present(Presentation* p) {
    BITMAP* page = p->videoPages[p->pageIndex];
    if (UseVideoMemory) {
        blit(p->frameBuffer, page, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
        show_video_bitmap(page);
        p->pageIndex ^= 1;
    } else {
        if (p->timer.tickMs != 0)
            WaitForFrameTick(&p->timer);
        else
            vsync();
        blit(p->frameBuffer, page, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    }
}

void ReleasePresentation(Presentation* p) {
    StopFrameTimer(&p->timer);
    if (p->videoPages[0]) destroy_bitmap(p->videoPages[0]);
    if (p->videoPages[1]) destroy_bitmap(p->videoPages[1]);
    if (p->frameBuffer) destroy_bitmap(p->frameBuffer);
    // A failed change of screen mode leaves it released; shutdown releases it again.
    *p = Presentation{};
}

void DrawStatus(BITMAP* frameBuffer, const std::string lines[3]) {
    for (int i = 0; i < 3; i++)
        textout_ex(frameBuffer, font, lines[i].c_str(), 0, 8 * i, makecol(255, 255, 255), -1);
}

bool OpenScreen(bool windowed, std::string* error) {
    // A signal inside the library's start or a mode set would catch it half
    // made: it waits until the screen stands.
    HoldEndSignals();
    const bool opened = OpenScreenHeld(windowed, error);
    ReleaseEndSignals();
    return opened;
}

void CloseScreen() {
    ReleasePresentation(&screenPresentation);
    // Back to text mode; without a mode (and after a failed library start)
    // there is nothing to leave, and the call would crash.
    if (gfx_driver != nullptr) set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
}

void SetPalette(const Palette& palette) {
    for (int i = 0; i < 256; i++) {
        const Colour& c = palette.colours[i];
        screenPalette[i] = RGB{c.r, c.g, c.b, 0};
    }
    set_palette(screenPalette);
}

Frame ScreenFrame() { return FrameOf(screenPresentation.frameBuffer); }

void PresentFrame(const std::string status[3]) {
    DrawStatus(screenPresentation.frameBuffer, status);
    Present(&screenPresentation);
}

FrameInput ReadInput() {
    FrameInput input;
    input.held = ReadKeysHeld();
    input.pressed = ReadKeyPresses();
    input.clickedColumn = ReadClickedColumn();
    return input;
}

bool QuitRequested() { return quit != 0; }

int RefreshRate() { return get_refresh_rate(); }

bool PageFlipping() { return UseVideoMemory != 0; }
