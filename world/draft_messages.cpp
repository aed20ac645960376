// The loader's messages about a draft's text in the plan's words: rooms,
// corners and walls as the plan numbers them, and the piece a message names.
#include "world/draft_steps.h"

#include <cstdlib>

namespace {

// The corner at a point a message shows as "(x, y)", or -1.
int CornerShownAs(const Draft& d, const std::string& where) {
    for (size_t k = 0; k < d.corners.size(); k++)
        if (Where(d.corners[k]) == where) return static_cast<int>(k);
    return -1;
}

// Each "(x, y)" of a message that is a corner named as the plan numbers it.
std::string NameCorners(const Draft& d, const std::string& message) {
    std::string named;
    size_t at = 0;
    for (size_t open; (open = message.find('(', at)) != std::string::npos;) {
        const size_t close = message.find(')', open);
        if (close == std::string::npos) break;
        const int corner = CornerShownAs(d, message.substr(open, close + 1 - open));
        named += message.substr(at, open - at);
        if (corner >= 0) named += "corner " + std::to_string(corner) + " ";
        named += message.substr(open, close + 1 - open);
        at = close + 1;
    }
    return named + message.substr(at);
}

// "the wall on line 14" as the plan names that wall: "wall 3 of room 0".
std::string NameWalls(const std::string& message, const std::vector<Piece>& lines) {
    std::string named = message;
    for (const char* said : {"the wall on line ", "the opening on line ", "the one on line "}) {
        for (size_t at; (at = named.find(said)) != std::string::npos;) {
            const size_t digits = at + std::string(said).size();
            const long line = std::strtol(named.c_str() + digits, nullptr, 10);
            const size_t end = named.find_first_not_of("0123456789", digits);
            const Piece piece = line >= 1 && static_cast<size_t>(line) <= lines.size()
                                    ? lines[static_cast<size_t>(line) - 1]
                                    : Piece{PieceKind::None, 0, 0};
            const std::string wall = piece.kind == PieceKind::Wall
                                         ? "wall " + std::to_string(piece.wall) + " of room " +
                                               std::to_string(piece.index)
                                         : "line " + std::to_string(line);
            named.replace(at, (end == std::string::npos ? named.size() : end) - at, wall);
        }
    }
    return named;
}

}  // namespace

Piece PieceOfMessage(const std::string& message, const std::vector<Piece>& lines) {
    const std::string prefix = std::string(kDraftName) + ":";
    if (message.compare(0, prefix.size(), prefix) != 0) return {PieceKind::None, 0, 0};
    const long line = std::strtol(message.c_str() + prefix.size(), nullptr, 10);
    if (line < 1 || static_cast<size_t>(line) > lines.size()) return {PieceKind::None, 0, 0};
    return lines[static_cast<size_t>(line) - 1];
}

std::string InPlanWords(const Draft& d, const std::string& message,
                        const std::vector<Piece>& lines) {
    const std::string prefix = std::string(kDraftName) + ":";
    if (message.compare(0, prefix.size(), prefix) != 0) return message;
    const size_t colon = message.find(": ", prefix.size());
    if (colon == std::string::npos) return message;
    const std::string line = message.substr(prefix.size(), colon - prefix.size());
    std::string words = NameCorners(d, NameWalls(message.substr(colon + 2), lines));
    for (size_t at; (at = words.find("sector")) != std::string::npos;)
        words.replace(at, 6, "room");
    return words + " (line " + line + " of the world's text)";
}
