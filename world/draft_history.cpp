// Undo and redo of a draft's edits: each remembers the whole draft before it.
#include "world/world_edit.h"

void Remember(DraftHistory* history, const Draft& before) {
    history->undo.push_back(before);
    history->redo.clear();
}

bool Undo(DraftHistory* history) {
    if (history->undo.empty()) return false;
    history->redo.push_back(std::move(history->draft));
    history->draft = std::move(history->undo.back());
    history->undo.pop_back();
    return true;
}

bool Redo(DraftHistory* history) {
    if (history->redo.empty()) return false;
    history->undo.push_back(std::move(history->draft));
    history->draft = std::move(history->redo.back());
    history->redo.pop_back();
    return true;
}
