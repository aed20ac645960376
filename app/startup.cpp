// Start-up: the library, the screen mode and the three textures. Each step
// that can fail says so in one line, and the caller stops before the loop.
#include "app/app.h"
#include "files/files.h"

#include <unistd.h>

#include <climits>
#include <cstdio>

std::atomic<int> quit{0};
int UseVideoMemory;

void CloseProc() { quit = 1; }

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
    // One entry in the keyboard buffer per press: a held key that toggles
    // something must toggle it once, not at the repeat rate.
    set_keyboard_rate(0, 0);
    WatchAltEnter();
    set_color_depth(8);
    if (windowedOnly || set_gfx_mode(GFX_AUTODETECT, 800, 600, 0, 0) != 0) {
        if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 800, 600, 0, 0) != 0) {
            *error = std::string("cannot set an 800 x 600 x 8 screen mode: ") + allegro_error;
            set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
            return false;
        }
    }
    return true;
}

namespace {

// The names are looked up in the working directory: the message says which
// one that was.
std::string TextureError(const char* name, const std::string& why) {
    char folder[PATH_MAX];
    const char* where = getcwd(folder, sizeof folder) ? folder : "the working directory";
    return std::string("cannot load \"") + name + "\": " + why + " (looked in " + where + ")";
}

BITMAP* LoadImage(const char* name, PALETTE palette, std::string* error) {
    std::string why;
    BITMAP* image = nullptr;
    PcxImage checked;
    if (ReadPcxFile(name, &checked, &why)) {
        image = load_pcx(name, palette);
        if (image == nullptr) why = "the image loader rejected it";
    }
    if (image == nullptr) *error = TextureError(name, why);
    return image;
}

}  // namespace

bool CheckTextures(std::string* error) {
    for (const char* name : {"weirdo.pcx", "brick.pcx", "brickd.pcx"}) {
        std::string why;
        PcxImage image;
        if (!ReadPcxFile(name, &image, &why)) {
            *error = TextureError(name, why);
            return false;
        }
    }
    return true;
}

bool LoadTextures(Textures* textures, PALETTE palette, std::string* error) {
    // One palette for all three; the last loaded, "brickd.pcx", is the run's.
    BITMAP* weirdo = LoadImage("weirdo.pcx", palette, error);
    BITMAP* brick = weirdo ? LoadImage("brick.pcx", palette, error) : nullptr;
    BITMAP* brickd = brick ? LoadImage("brickd.pcx", palette, error) : nullptr;
    if (brickd == nullptr) {
        if (brick) destroy_bitmap(brick);
        if (weirdo) destroy_bitmap(weirdo);
        return false;
    }
    set_palette(palette);
    // All three are tried (& rather than &&), so each bitmap is set or null.
    const bool copied = SetupTexture(&textures->brick, FrameOf(brick)) &
                        SetupTexture(&textures->brickd, FrameOf(brickd)) &
                        SetupTexture(&textures->weirdo, FrameOf(weirdo));
    destroy_bitmap(brick);
    destroy_bitmap(brickd);
    destroy_bitmap(weirdo);
    if (!copied) {
        FreeTextures(textures);
        *error = "out of memory for the texture copies";
        return false;
    }
    return true;
}

void FreeTextures(Textures* textures) {
    FreeTexture(&textures->brick);
    FreeTexture(&textures->brickd);
    FreeTexture(&textures->weirdo);
}
