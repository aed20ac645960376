// The keys of the page as the program's input: each KeyboardEvent.code the
// program uses is one bit of the page's masks, and fills a field of the keys
// held, of the keys pressed, or of both.
#include "platform/web/web.h"

#include "app/keys.h"

#include <cstring>
#include <string>

namespace {

struct WebKey {
    const char* code;
    bool KeysHeld::*held;        // null: only a press counts
    bool KeysPressed::*pressed;  // null: only holding counts
};

const WebKey kKeys[] = {
    {"ArrowLeft", &KeysHeld::left, nullptr},
    {"ArrowRight", &KeysHeld::right, nullptr},
    {"ArrowUp", &KeysHeld::up, nullptr},
    {"ArrowDown", &KeysHeld::down, nullptr},
    {"ShiftLeft", &KeysHeld::lshift, nullptr},
    {"ShiftRight", &KeysHeld::rshift, nullptr},
    {"AltLeft", &KeysHeld::alt, nullptr},
    {"AltRight", &KeysHeld::altgr, nullptr},
    {"KeyW", &KeysHeld::w, nullptr},
    {"KeyA", &KeysHeld::a, nullptr},
    {"KeyS", &KeysHeld::s, nullptr},
    {"KeyD", &KeysHeld::d, nullptr},
    {"KeyQ", &KeysHeld::q, nullptr},
    {"KeyE", &KeysHeld::e, nullptr},
    {"Escape", &KeysHeld::escape, &KeysPressed::escape},
    {"Tab", nullptr, &KeysPressed::tab},
    {"KeyF", nullptr, &KeysPressed::f},
    {"Space", nullptr, &KeysPressed::space},
    {"KeyC", nullptr, &KeysPressed::c},
    {"KeyH", nullptr, &KeysPressed::h},
    {"Backspace", nullptr, &KeysPressed::backspace},
    {"Equal", nullptr, &KeysPressed::plus},
    {"NumpadAdd", nullptr, &KeysPressed::plus},
    {"Minus", nullptr, &KeysPressed::minus},
    {"NumpadSubtract", nullptr, &KeysPressed::minus},
};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];
static_assert(kKeyCount <= 32, "one bit of a mask each");

}  // namespace

int WebKeyBit(const char* code) {
    for (int i = 0; i < kKeyCount; i++)
        if (std::strcmp(kKeys[i].code, code) == 0) return i;
    return -1;
}

FrameInput WebInput(uint32_t held, uint32_t pressed) {
    FrameInput input = {};
    for (int i = 0; i < kKeyCount; i++) {
        const uint32_t bit = 1u << i;
        if ((held & bit) && kKeys[i].held) input.held.*kKeys[i].held = true;
        if ((pressed & bit) && kKeys[i].pressed) input.pressed.*kKeys[i].pressed = true;
    }
    return input;
}

const char* WebKeyLines() {
    static std::string lines;
    lines.clear();
    for (int i = 0; i < kKeyUseCount; i++)
        if (kKeyUses[i].where & kOnPage)
            lines += std::string(kKeyUses[i].keys) + "\t" + DoesOnPage(kKeyUses[i]) + "\n";
    return lines.c_str();
}
