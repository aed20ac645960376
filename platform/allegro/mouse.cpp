// The mouse: the view's column a click goes down on, noted on the library's
// input thread, so that a click shorter than a frame still counts.
#include "platform/allegro/screen.h"

#include <atomic>

namespace {

std::atomic<int> clickedColumn{-1};

void NoteMouse(int flags) {
    if ((flags & MOUSE_FLAG_LEFT_DOWN) == 0) return;
    const int x = mouse_pos >> 16, y = mouse_pos & 0xFFFF;  // as the library packs them
    if (x >= 0 && x < SCREEN_W && y >= 0 && y < SCREEN_H) clickedColumn = x;
}
END_OF_FUNCTION(NoteMouse)

}  // namespace

void WatchMouse() {
    // Without a mouse the keys alone choose the column.
    if (install_mouse() < 0) return;
    LOCK_FUNCTION(NoteMouse);
    LOCK_VARIABLE(clickedColumn);
    mouse_callback = NoteMouse;
    ShowPointer();
}

void ShowPointer() {
    // The system's own arrow: nothing is drawn into the picture.
    if (mouse_callback != nullptr) show_os_cursor(MOUSE_CURSOR_ARROW);
}

int ReadClickedColumn() { return clickedColumn.exchange(-1); }
