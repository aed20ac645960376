// Inside the editor: the steps its edits, picks and checks share, for the
// files of world/ that make them. Not part of what world/ offers;
// world/world_edit.h says that.
#pragma once

#include "world/plane.h"
#include "world/world_edit.h"

#include <string>
#include <vector>

Point At(const Draft& d, int corner);
// The fault filled in; always false.
bool Refuse(EditFault* fault, const std::string& why, Piece piece);
// `next` in the draft's place when CheckDraft takes it. `before` numbers its
// rooms as `next` does: the draft itself, but for an edit that takes a room
// away.
bool Commit(Draft* draft, Draft next, EditFault* fault, const Draft* before = nullptr);
bool HasWall(const Draft& d, int room, int wall);
// The corner at the point, added when the draft has none there: rooms drawn
// against each other share their corners.
int CornerAt(Draft* d, Point p);
// Corners no wall uses any more go; the others keep their order.
void DropUnusedCorners(Draft* d);
// The wall of `room` from `to` back to `from` opening into `other`.
int TwinOf(const DraftRoom& room, const DraftWall& w, int other);
// The solid wall from `from` to `to` joined with the solid walls in line
// with it on either side, into one wall where the first of them stood,
// with the texture of the piece before it (after it, if none is before).
void Mend(const Draft& d, DraftRoom* room, int from, int to);

// The nearest solid wall to the point: its room and index, or false.
bool NearestSolidWall(const Draft& d, Point p, int* room, int* wall);

// The piece a loader's "NAME:LINE: ..." names, by the draft's lines.
Piece PieceOfMessage(const std::string& message, const std::vector<Piece>& lines);
// The loader's "draft.world:LINE: ..." in the plan's words: rooms, corners
// and walls as the plan numbers them, the text's line only as a detail.
std::string InPlanWords(const Draft& d, const std::string& message,
                        const std::vector<Piece>& lines);
