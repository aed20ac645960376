// The keys pressed since the last frame, read from the library's keyboard
// buffer rather than from what is held at this moment.
#include "app/app.h"

KeyPresses ReadKeyPresses() {
    KeyPresses pressed = {};
    while (keypressed()) {
        const int scancode = readkey() >> 8;
        if (scancode == KEY_ESC) pressed.escape = true;
        if (scancode == KEY_ENTER && (key[KEY_ALT] || key[KEY_ALTGR])) pressed.altEnter = true;
        if (scancode == KEY_TAB) pressed.tab = true;
        if (scancode == KEY_F) pressed.f = true;
        if (scancode == KEY_SPACE) pressed.space = true;
    }
    return pressed;
}
