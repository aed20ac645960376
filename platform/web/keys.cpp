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
#include <map>
#include <string>

namespace {

struct WebKey {
    const char* code;
    const char* characters;      // typed by the key: found by these first
    bool KeysHeld::*held;        // null: only a press counts
    bool KeysPressed::*pressed;  // null: only holding counts
    const char* use;             // its row of the program's table of keys, by the row's keys
};

const WebKey kKeys[] = {
    {"ArrowLeft", nullptr, &KeysHeld::left, nullptr, "Left / Right"},
    {"ArrowRight", nullptr, &KeysHeld::right, nullptr, "Left / Right"},
    {"ArrowUp", nullptr, &KeysHeld::up, nullptr, "Up / Down"},
    {"ArrowDown", nullptr, &KeysHeld::down, nullptr, "Up / Down"},
    {"ShiftLeft", nullptr, &KeysHeld::lshift, nullptr, "Shift"},
    {"ShiftRight", nullptr, &KeysHeld::rshift, nullptr, "Shift"},
    {"AltLeft", nullptr, &KeysHeld::alt, nullptr, "Alt or AltGr + Left / Right"},
    {"AltRight", nullptr, &KeysHeld::altgr, nullptr, "Alt or AltGr + Left / Right"},
    {"KeyW", nullptr, &KeysHeld::w, nullptr, "W / S, A / D"},
    {"KeyA", nullptr, &KeysHeld::a, nullptr, "W / S, A / D"},
    {"KeyS", nullptr, &KeysHeld::s, nullptr, "W / S, A / D"},
    {"KeyD", nullptr, &KeysHeld::d, nullptr, "W / S, A / D"},
    {"KeyQ", nullptr, &KeysHeld::q, nullptr, "Q / E"},
    {"KeyE", nullptr, &KeysHeld::e, nullptr, "Q / E"},
    {"Escape", nullptr, &KeysHeld::escape, &KeysPressed::escape, "Esc, or closing the window"},
    {"Tab", nullptr, nullptr, &KeysPressed::tab, "Tab"},
    {"KeyF", "fF", nullptr, &KeysPressed::f, "F"},
    {"Space", nullptr, nullptr, &KeysPressed::space, "Space"},
    {"KeyC", "cC", nullptr, &KeysPressed::c, "C"},
    {"KeyH", "hH", nullptr, &KeysPressed::h, "H"},
    {"Backspace", nullptr, nullptr, &KeysPressed::backspace, "Backspace"},
    {"Equal", "+=", nullptr, &KeysPressed::plus, "+ / -"},
    {"NumpadAdd", nullptr, nullptr, &KeysPressed::plus, "+ / -"},
    {"Minus", "-", nullptr, &KeysPressed::minus, "+ / -"},
    {"NumpadSubtract", nullptr, nullptr, &KeysPressed::minus, "+ / -"},
    // F5 and F12 reach the page only while the view has the focus, and some
    // browsers keep F12 for their tools all the same: R and P do the same.
    {"F5", nullptr, nullptr, &KeysPressed::f5, "F5"},
    {"KeyR", "rR", nullptr, &KeysPressed::f5, "F5"},
    {"F12", nullptr, nullptr, &KeysPressed::f12, "F12"},
    {"KeyP", "pP", nullptr, &KeysPressed::f12, "F12"},
    // The column inspector's: pressed only, past the first mask's 32 bits.
    // The brackets, full stop and comma by the character alone: where a
    // layout puts a letter of its own in their place (German's Ü), that key
    // is not theirs.
    {"KeyI", "iI", nullptr, &KeysPressed::i, "I"},
    {"", "[{", nullptr, &KeysPressed::openBracket, "[ / ]"},
    {"", "]}", nullptr, &KeysPressed::closeBracket, "[ / ]"},
    {"", ".>", nullptr, &KeysPressed::period, ". / ,"},
    {"", ",<", nullptr, &KeysPressed::comma, ". / ,"},
    {"KeyM", "mM", nullptr, &KeysPressed::m, "M"},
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

// A key down: held until its key goes up, the key found by its place
// (code) then, whatever it types by then (Shift let go first turns "+" into
// "="); pressed unless it is a held key's repeat.
int KeyDown(PageKeys* keys, const char* character, const char* code, bool repeat) {
    const int bit = WebKeyBit(character, code);
    if (bit < 0) return bit;
    keys->downBy[code] = bit;
    keys->held |= uint64_t{1} << bit;
    if (!repeat) Press(keys, bit);
    return bit;
}

void KeyUp(PageKeys* keys, const char* code) {
    const auto down = keys->downBy.find(code);
    if (down == keys->downBy.end()) return;
    keys->held &= ~(uint64_t{1} << down->second);
    keys->downBy.erase(down);
}

void Press(PageKeys* keys, int bit) {
    if (bit >= 0 && bit < kKeyCount && kKeys[bit].pressed) QueuePress(&keys->pending, kKeys[bit].pressed);
}

void ReleaseKeys(PageKeys* keys) {
    keys->held = 0;
    keys->downBy.clear();
}

void ForgetKeys(PageKeys* keys) {
    ReleaseKeys(keys);
    keys->heldOnce = 0;
    keys->pending.count = 0;
}

FrameInput TakeFrameInput(PageKeys* keys) {
    FrameInput input = {};
    const uint64_t held = keys->held | keys->heldOnce;
    keys->heldOnce = 0;
    for (int i = 0; i < kKeyCount; i++)
        if ((held & uint64_t{1} << i) && kKeys[i].held) input.held.*kKeys[i].held = true;
    input.pressed = TakePresses(&keys->pending);
    return input;
}

std::string WebKeyTitle(int bit) {
    if (bit < 0 || bit >= kKeyCount) return "";
    for (int i = 0; i < kKeyUseCount; i++)
        if (std::strcmp(kKeyUses[i].keys, kKeys[bit].use) == 0)
            return std::string(kKeyUses[i].keys) + ": " + DoesOnPage(kKeyUses[i]);
    return "";
}

int WebKeyCount() { return kKeyCount; }

const char* WebKeyLines() {
    static std::string lines;
    lines.clear();
    for (int i = 0; i < kKeyUseCount; i++)
        if (kKeyUses[i].where & kOnPage)
            lines += std::string(kKeyUses[i].keys) + "\t" + DoesOnPage(kKeyUses[i]) + "\n";
    return lines.c_str();
}
