// World files: read line by line, then checked as a whole (world_checks.cpp).
// A world file is untrusted input, so nothing of it reaches the renderer or
// the motion until every rule they rely on holds. Everything is read and
// checked as drawn (x to the right, y up), and only a sound world is turned,
// once, into the renderer's axes.
#include "files/files.h"
#include "world/axes.h"
#include "world/reading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Always returns false, so a reader can `return Fail(...)`. The message reads "FILE:LINE: what".
bool Fail(Reading* r, int line, const std::string& what) {
    *r->error = std::string(r->file) + ":" + std::to_string(line) + ": " + what;
    return false;
}

namespace {

// Measured without the line's LF or CR LF.
constexpr size_t kLongestLine = 256;

// The words of a line, up to a '#' that starts a comment.
std::vector<std::string> Words(const std::string& line) {
    // With no '#', find returns npos and substr keeps the whole line.
    return SplitWords(line.substr(0, line.find('#')));
}

// words[0] is the keyword, so the counts are one more than the fields. For wall, least 3 and most
// 4 accept 4 or 5 words. words must not be empty.
bool FieldCount(const std::vector<std::string>& words, size_t least, size_t most,
                const char* fields, std::string* why) {
    if (words.size() >= least + 1 && words.size() <= most + 1) return true;
    *why = words[0] + (words.size() < least + 1 ? " needs " : " takes only ") + fields;
    return false;
}

bool ReadVertex(Reading* r, const std::vector<std::string>& words, std::string* why) {
    std::array<fixed, 2> v;
    if (!FieldCount(words, 2, 2, "X Y", why) || !ParseCoordinate(words[1], "X", &v[0], why) ||
        !ParseCoordinate(words[2], "Y", &v[1], why))
        return false;
    r->world->vertices.push_back(v);
    return true;
}

bool ReadSector(Reading* r, const std::vector<std::string>& words, int line, std::string* why) {
    if (!FieldCount(words, 0, 0, "nothing", why)) return false;
    // A sector starts with no walls. Each later wall line adds one to the last sector's count, so
    // walls are stored flat and belong to sectors by these counts.
    r->world->sectorWalls.push_back(0);
    r->sectorLines.push_back(line);
    return true;
}

// An opening's texture is never drawn, so it may be "-".
bool ParseSkin(const std::string& word, bool opening, Skin* skin, std::string* why) {
    // "-" is accepted only for an opening and stored as Brick.
    if (opening && word == "-") {
        *skin = Skin::Brick;
        return true;
    }
    for (int k = 0; k < kSkins; k++) {
        if (word == kSkinNames[k]) {
            *skin = static_cast<Skin>(k);
            return true;
        }
    }
    *why = "unknown texture " + QuotedWord(word) + " (textures: brick brickd weirdo" +
           (opening ? ", or - for an opening)" : ")");
    return false;
}

bool ReadWall(Reading* r, const std::vector<std::string>& words, int line, std::string* why) {
    if (r->world->sectorWalls.empty()) {
        *why = "a wall before the first sector line";
        return false;
    }
    WallDef def{0, 0, Skin::Brick, kSolid};
    // The SECTOR index is read before the texture, because a fifth word is what makes the wall an
    // opening and allows "-".
    if (!FieldCount(words, 3, 4, "FROM TO TEXTURE [SECTOR]", why) ||
        !ParseIndex(words[1], "FROM", &def.from, why) ||
        !ParseIndex(words[2], "TO", &def.to, why) ||
        (words.size() == 5 && !ParseIndex(words[4], "SECTOR", &def.leadsTo, why)) ||
        !ParseSkin(words[3], words.size() == 5, &def.skin, why))
        return false;
    r->world->wallDefs.push_back(def);
    r->world->sectorWalls.back()++;
    r->wallLines.push_back(line);
    return true;
}

bool ReadStart(Reading* r, const std::vector<std::string>& words, int line, std::string* why) {
    World* w = r->world;
    // startLine 0 means no start yet, since lines are numbered from 1.
    if (r->startLine != 0) {
        *why = "a second start line (the first is line " + std::to_string(r->startLine) + ")";
        return false;
    }
    if (!FieldCount(words, 4, 4, "X Y HEADING SECTOR", why) ||
        !ParseCoordinate(words[1], "X", &w->startX, why) ||
        !ParseCoordinate(words[2], "Y", &w->startY, why) ||
        !ParseHeading(words[3], &r->startTurns, why) ||
        !ParseIndex(words[4], "SECTOR", &w->startSector, why))
        return false;
    r->startLine = line;
    return true;
}

// Reads one line's command; the limits on counts are checked as they grow.
bool ReadLine(Reading* r, const std::string& line, int number) {
    const std::vector<std::string> words = Words(line);
    // Blank and comment-only lines are skipped but still counted, so later messages name the right
    // line.
    if (words.empty()) return true;
    std::string why;
    bool ok;
    if (words[0] == "vertex") {
        ok = ReadVertex(r, words, &why);
    } else if (words[0] == "sector") {
        ok = ReadSector(r, words, number, &why);
    } else if (words[0] == "wall") {
        ok = ReadWall(r, words, number, &why);
    } else if (words[0] == "start") {
        ok = ReadStart(r, words, number, &why);
    } else {
        ok = false;
        why = "unknown keyword " + QuotedWord(words[0]) + " (keywords: vertex sector wall start)";
    }
    if (!ok) return Fail(r, number, why);
    const World& w = *r->world;
    // Limits are checked after each line, so a message names the first line that goes over.
    if (w.vertices.size() > kMaxWorldVertices)
        return Fail(r, number, "more than " + std::to_string(kMaxWorldVertices) + " vertices");
    if (w.sectorWalls.size() > kMaxWorldSectors)
        return Fail(r, number, "more than " + std::to_string(kMaxWorldSectors) + " sectors");
    if (w.wallDefs.size() > kMaxWorldWalls)
        return Fail(r, number, "more than " + std::to_string(kMaxWorldWalls) + " walls");
    if (!w.sectorWalls.empty() && w.sectorWalls.back() > kMaxSectorWalls)
        return Fail(r, number,
                    "more than " + std::to_string(kMaxSectorWalls) + " walls in one sector");
    return true;
}

bool ReadWorldText(Reading* r, std::string* text) {
    // An unreadable or oversized file is reported without a line number.
    const WholeFile file = ReadWholeFile(r->file, kLargestWorldFile);
    if (file.fault == ReadFault::None) {
        text->assign(file.bytes.begin(), file.bytes.end());
        return true;
    }
    *r->error = std::string(r->file) + ": " + ReadFaultText(file, kWorldFileWords);
    return false;
}

// Lines end in LF or CR LF; neither counts toward a line's length, and a CR
// anywhere else is a control byte. A UTF-8 byte-order mark may open the file.
bool ReadLines(Reading* r, const std::string& text) {
    // rfind at position 0 tests only for a prefix, so a byte-order mark is skipped only at the
    // very start.
    size_t at = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    for (int number = 1; at < text.size(); number++) {
        // The last line may have no LF and then ends at the end of the text.
        const size_t end = std::min(text.find('\n', at), text.size());
        // A CR is dropped only right before an LF. A lone CR, or one ending the file, stays in the
        // line and is refused as a control byte below.
        const bool crlf = end < text.size() && end > at && text[end - 1] == '\r';
        const std::string line = text.substr(at, end - at - (crlf ? 1 : 0));
        r->lastLine = number;
        if (line.size() > kLongestLine)
            return Fail(r, number, "line longer than " + std::to_string(kLongestLine) + " bytes");
        // Tab is allowed, and bytes from 0x80 up pass, so UTF-8 text in comments is accepted.
        for (unsigned char c : line)
            if ((c < 0x20 && c != '\t') || c == 0x7F)
                return Fail(r, number,
                            "not a text file (control byte " + QuotedWord(std::string(1, c)) + ")");
        if (!ReadLine(r, line, number)) return false;
        // After a final LF, at reaches text.size() and the loop ends without an extra empty line.
        at = end + 1;
    }
    return true;
}

}  // namespace

bool LoadWorldFile(const char* file, World* world, std::string* error) {
    *world = World{};
    Reading r{file, world, error, {}, {}};
    std::string text;
    // The bytes go through LoadWorldText, so a file and a draft's text are read by the same code.
    return ReadWorldText(&r, &text) && LoadWorldText(file, text, world, error);
}

bool LoadWorldText(const char* name, const std::string& text, World* world, std::string* error) {
    *world = World{};
    Reading r{name, world, error, {}, {}};
    if (!ReadLines(&r, text)) return false;
    // Text with no sector line is refused at the last line read.
    if (world->sectorWalls.empty()) return Fail(&r, r.lastLine, "no sectors");
    if (!CheckWorld(&r)) return false;
    // Reached only after CheckWorld passes, so only a sound world is turned into the renderer's
    // axes.
    StoreForTheRenderer(world, r.startTurns);
    return true;
}

