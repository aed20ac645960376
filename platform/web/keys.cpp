// The keys of the page as the program's input: each key the program uses is
// one bit of the page's masks, and fills a field of the keys held, of the
// keys pressed, or of both. The keys that walk are found where they sit on the
// keyboard (KeyboardEvent.code); the keys that show something (+, -, F, C, H,
// R, P, I, M, the brackets, full stop and comma) by the character they type
// (KeyboardEvent.key), so that + zooms wherever a layout puts it, and (all
// but the last four) by where they sit when the character is none of them.
#include "platform/web/web.h"

#include "app/keys.h"

#include <cstring>
#include <string>

namespace {

struct WebKey {
    const char* code;
    const char* characters;      // typed by the key: found by these first
    bool KeysHeld::*held;        // null: only a press counts
    bool KeysPressed::*pressed;  // null: only holding counts
};

const WebKey kKeys[] = {
    {"ArrowLeft", nullptr, &KeysHeld::left, nullptr},
    {"ArrowRight", nullptr, &KeysHeld::right, nullptr},
    {"ArrowUp", nullptr, &KeysHeld::up, nullptr},
    {"ArrowDown", nullptr, &KeysHeld::down, nullptr},
    {"ShiftLeft", nullptr, &KeysHeld::lshift, nullptr},
    {"ShiftRight", nullptr, &KeysHeld::rshift, nullptr},
    {"AltLeft", nullptr, &KeysHeld::alt, nullptr},
    {"AltRight", nullptr, &KeysHeld::altgr, nullptr},
    {"KeyW", nullptr, &KeysHeld::w, nullptr},
    {"KeyA", nullptr, &KeysHeld::a, nullptr},
    {"KeyS", nullptr, &KeysHeld::s, nullptr},
    {"KeyD", nullptr, &KeysHeld::d, nullptr},
    {"KeyQ", nullptr, &KeysHeld::q, nullptr},
    {"KeyE", nullptr, &KeysHeld::e, nullptr},
    {"Escape", nullptr, &KeysHeld::escape, &KeysPressed::escape},
    {"Tab", nullptr, nullptr, &KeysPressed::tab},
    {"KeyF", "fF", nullptr, &KeysPressed::f},
    {"Space", nullptr, nullptr, &KeysPressed::space},
    {"KeyC", "cC", nullptr, &KeysPressed::c},
    {"KeyH", "hH", nullptr, &KeysPressed::h},
    {"Backspace", nullptr, nullptr, &KeysPressed::backspace},
    {"Equal", "+=", nullptr, &KeysPressed::plus},
    {"NumpadAdd", nullptr, nullptr, &KeysPressed::plus},
    {"Minus", "-", nullptr, &KeysPressed::minus},
    {"NumpadSubtract", nullptr, nullptr, &KeysPressed::minus},
    // F5 and F12 reach the page only while the view has the focus, and some
    // browsers keep F12 for their tools all the same: R and P do the same.
    {"F5", nullptr, nullptr, &KeysPressed::f5},
    {"KeyR", "rR", nullptr, &KeysPressed::f5},
    {"F12", nullptr, nullptr, &KeysPressed::f12},
    {"KeyP", "pP", nullptr, &KeysPressed::f12},
    // The column inspector's: pressed only, past the first mask's 32 bits.
    // The brackets, full stop and comma by the character alone: where a
    // layout puts a letter of its own in their place (German's Ü), that key
    // is not theirs.
    {"KeyI", "iI", nullptr, &KeysPressed::i},
    {"", "[{", nullptr, &KeysPressed::openBracket},
    {"", "]}", nullptr, &KeysPressed::closeBracket},
    {"", ".>", nullptr, &KeysPressed::period},
    {"", ",<", nullptr, &KeysPressed::comma},
    {"KeyM", "mM", nullptr, &KeysPressed::m},
};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];
static_assert(kKeyCount <= 64, "one bit of the two masks each");

}  // namespace

int WebKeyBit(const char* character, const char* code) {
    if (character[0] != '\0' && character[1] == '\0')
        for (int i = 0; i < kKeyCount; i++)
            if (kKeys[i].characters && std::strchr(kKeys[i].characters, character[0])) return i;
    for (int i = 0; i < kKeyCount; i++)
        if (kKeys[i].code[0] != '\0' && std::strcmp(kKeys[i].code, code) == 0) return i;
    return -1;
}

FrameInput WebInput(uint32_t held, uint32_t pressed, uint32_t pressedMore) {
    FrameInput input = {};
    const uint64_t presses = uint64_t{pressedMore} << 32 | pressed;
    for (int i = 0; i < kKeyCount; i++) {
        const uint64_t bit = uint64_t{1} << i;
        if (i < 32 && (held & bit) && kKeys[i].held) input.held.*kKeys[i].held = true;
        if ((presses & bit) && kKeys[i].pressed) input.pressed.*kKeys[i].pressed = true;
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
