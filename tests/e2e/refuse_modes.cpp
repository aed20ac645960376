// Preloaded into the program by a test: set_gfx_mode refuses the graphics
// modes whose call numbers are listed in PORTALWALK_REFUSE_MODES (say "2" or
// "2,3"; text mode is not counted). A refusal leaves text mode behind, as a
// real failure leaves no mode.
#include <allegro.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool Refused(int call) {
    const char* list = std::getenv("PORTALWALK_REFUSE_MODES");
    const std::string padded = "," + std::string(list ? list : "") + ",";
    return padded.find("," + std::to_string(call) + ",") != std::string::npos;
}

}  // namespace

extern "C" int set_gfx_mode(int card, int w, int h, int v_w, int v_h) {
    using SetGfxMode = int (*)(int, int, int, int, int);
    static const auto real = reinterpret_cast<SetGfxMode>(dlsym(RTLD_NEXT, "set_gfx_mode"));
    static int calls = 0;
    if (card != GFX_TEXT && Refused(++calls)) {
        real(GFX_TEXT, 0, 0, 0, 0);
        std::snprintf(allegro_error, ALLEGRO_ERROR_SIZE, "refused by the test");
        return -1;
    }
    return real(card, w, h, v_w, v_h);
}
