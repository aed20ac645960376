// World files: read line by line, then checked as a whole. A world file is
// untrusted input, so nothing of it reaches the renderer or the motion until
// every rule they rely on holds; the geometry is checked exactly, in 64-bit
// integers on the 16.16 coordinates the world will use. Everything is read
// and checked as drawn (x to the right, y up), and only a sound world is
// turned, once, into the renderer's axes.
#include "files/files.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kLongestLine = 256;
constexpr fixed kStartClearance = 19661;  // 0.3 units, the motion's clearance

const char* const kSkinNames[kSkins] = {"brick", "brickd", "weirdo"};

// What the reader keeps beside the world: where each thing was said.
struct Reading {
    const char* file;
    World* world;
    std::string* error;
    std::vector<int> sectorLines, wallLines;
    int startLine = 0;
    int lastLine = 1;
    unsigned startTurns = 0;  // the start's heading as drawn: 1/8192 turns from +x
};

bool Fail(Reading* r, int line, const std::string& what) {
    *r->error = std::string(r->file) + ":" + std::to_string(line) + ": " + what;
    return false;
}

// The words of a line, up to a '#' that starts a comment.
std::vector<std::string> Words(const std::string& line) {
    return SplitWords(line.substr(0, line.find('#')));
}

// Digits with the leading zeros dropped (at least one digit stays).
std::string Significant(const std::string& digits) {
    const size_t first = digits.find_first_not_of('0');
    return first == digits.npos ? "0" : digits.substr(first);
}

bool AllDigits(const std::string& word) {
    return !word.empty() && word.find_first_not_of("0123456789") == word.npos;
}

// A count or index: digits only.
bool ParseIndex(const std::string& word, const char* name, int* value, std::string* why) {
    if (!AllDigits(word)) {
        *why = std::string(name) + " " + QuotedWord(word) + " is not a whole number from 0 up";
        return false;
    }
    const std::string digits = Significant(word);
    if (digits.size() > 9) {
        *why = std::string(name) + " " + QuotedWord(word) + " is too large";
        return false;
    }
    *value = std::atoi(digits.c_str());
    return true;
}

// A decimal: an optional minus sign (when allowed), digits, and optionally a
// point and more digits; split into its whole digits and its fraction's.
bool SplitDecimal(const std::string& word, bool signAllowed, bool* negative, std::string* whole,
                  std::string* fraction) {
    *negative = signAllowed && word[0] == '-';
    const size_t sign = *negative ? 1 : 0;
    const size_t point = word.find('.');
    *whole = word.substr(sign, point == word.npos ? word.npos : point - sign);
    *fraction = point == word.npos ? "" : word.substr(point + 1);
    return AllDigits(*whole) && (point == word.npos || AllDigits(*fraction));
}

// The fraction 0.DIGITS times scale, exactly, for any number of digits: the
// whole part of the product, and in *half whether the rest is at least 1/2.
// The digits are multiplied from the last one up, carrying as on paper.
int64_t ScaleFraction(const std::string& digits, int64_t scale, bool* half) {
    std::string rest = digits;
    int64_t carry = 0;
    for (size_t k = rest.size(); k-- > 0;) {
        const int64_t t = (rest[k] - '0') * scale + carry;
        rest[k] = static_cast<char>('0' + t % 10);
        carry = t / 10;
    }
    *half = !rest.empty() && rest[0] >= '5';
    return carry;
}

// A coordinate in units, rounded to the nearest 1/65536 with halves away from
// zero, so that X and -X store as each other's negatives and the mirror loses
// nothing; within the limit, so differences of two coordinates fit in 16.16.
bool ParseCoordinate(const std::string& word, const char* name, fixed* value, std::string* why) {
    bool negative, half;
    std::string whole, fraction;
    if (!SplitDecimal(word, true, &negative, &whole, &fraction)) {
        *why = std::string(name) + " " + QuotedWord(word) + " is not a number";
        return false;
    }
    whole = Significant(whole);
    const int64_t scaled = ScaleFraction(fraction, 65536, &half) + (half ? 1 : 0);
    const int64_t units = whole.size() > 6 ? kLargestCoordinate + 1 : std::atoi(whole.c_str());
    const int64_t raw = units * 65536 + scaled;
    if (raw > int64_t{kLargestCoordinate} * 65536 ||
        (raw == int64_t{kLargestCoordinate} * 65536 &&
         fraction.find_first_not_of('0') != fraction.npos)) {
        *why = std::string(name) + " " + QuotedWord(word) + " lies beyond the limit of +-" +
               std::to_string(kLargestCoordinate) + " units";
        return false;
    }
    *value = static_cast<fixed>(negative ? -raw : raw);
    return true;
}

// A heading in degrees, 0 up to but not including 360, as a count of 1/8192
// turns rounded to the nearest (halves up); 360 minus a little may round to
// 8192, a whole turn.
bool ParseHeading(const std::string& word, unsigned* turns, std::string* why) {
    bool negative, half;
    std::string whole, fraction;
    if (!SplitDecimal(word, false, &negative, &whole, &fraction)) {
        *why = "HEADING " + QuotedWord(word) + " is not a number of degrees from 0 up";
        return false;
    }
    whole = Significant(whole);
    if (whole.size() > 3 || std::atoi(whole.c_str()) >= 360) {
        *why = "HEADING " + QuotedWord(word) +
               " is not below 360: headings are degrees counter-clockwise from +x "
               "(0 looks east, 90 north)";
        return false;
    }
    // degrees x 8192 / 360 = degrees x 1024 / 45
    const int64_t scaled = std::atoi(whole.c_str()) * 1024 + ScaleFraction(fraction, 1024, &half);
    const int64_t rest = scaled % 45;
    *turns = static_cast<unsigned>(scaled / 45 + (rest > 22 || (rest == 22 && half) ? 1 : 0));
    return true;
}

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
    r->world->sectorWalls.push_back(0);
    r->sectorLines.push_back(line);
    return true;
}

// An opening's texture is never drawn, so it may be "-".
bool ParseSkin(const std::string& word, bool opening, Skin* skin, std::string* why) {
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

// The file's faults, worded for a world file.
std::string WorldFileFault(const WholeFile& file) {
    switch (file.fault) {
    case ReadFault::None:
        return "";
    case ReadFault::Stat:
    case ReadFault::Open:
        return std::string("cannot read it: ") + std::strerror(file.error);
    case ReadFault::Directory:
        return "is a directory, not a world file";
    case ReadFault::NotRegular:
        return "not a regular file";
    case ReadFault::TooLarge:
        return "too large for a world file (over 4 MiB)";
    case ReadFault::Read:
        return "cannot read it";
    }
    return "cannot read it";
}

bool ReadWorldText(Reading* r, std::string* text) {
    const WholeFile file = ReadWholeFile(r->file, kLargestWorldFile);
    if (file.fault == ReadFault::None) {
        text->assign(file.bytes.begin(), file.bytes.end());
        return true;
    }
    *r->error = std::string(r->file) + ": " + WorldFileFault(file);
    return false;
}

// Lines end in LF or CR LF; neither counts toward a line's length, and a CR
// anywhere else is a control byte. A UTF-8 byte-order mark may open the file.
bool ReadLines(Reading* r, const std::string& text) {
    size_t at = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    for (int number = 1; at < text.size(); number++) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const bool crlf = end < text.size() && end > at && text[end - 1] == '\r';
        const std::string line = text.substr(at, end - at - (crlf ? 1 : 0));
        r->lastLine = number;
        if (line.size() > kLongestLine)
            return Fail(r, number, "line longer than " + std::to_string(kLongestLine) + " bytes");
        for (unsigned char c : line)
            if ((c < 0x20 && c != '\t') || c == 0x7F)
                return Fail(r, number,
                            "not a text file (control byte " + QuotedWord(std::string(1, c)) + ")");
        if (!ReadLine(r, line, number)) return false;
        at = end + 1;
    }
    return true;
}

// The checks on the whole, in 64-bit integers on the fixed coordinates. Any
// two coordinates differ by at most 2 x 10000 units, 1.31e9 raw, so a cross
// product of two differences stays below 3.5e18, inside 64 bits.

struct Point {
    int64_t x, y;
};

Point At(const World& w, int vertex) { return {w.vertices[vertex][0], w.vertices[vertex][1]}; }
Point From(const World& w, const WallDef& d) { return At(w, d.from); }
Point To(const World& w, const WallDef& d) { return At(w, d.to); }
bool Same(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// Positive when c lies to the left of the line from a to b, 0 on it.
int64_t Turn(Point a, Point b, Point c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

std::string Units(int64_t raw) {
    char text[32];
    const double units = static_cast<double>(raw) / 65536;
    std::snprintf(text, sizeof text, "%.2f", std::fabs(units) < 0.005 ? 0.0 : units);
    return text;
}
std::string Where(Point p) { return "(" + Units(p.x) + ", " + Units(p.y) + ")"; }

bool CheckWallFields(Reading* r) {
    const World& w = *r->world;
    const int vertices = static_cast<int>(w.vertices.size());
    const int sectors = static_cast<int>(w.sectorWalls.size());
    for (size_t k = 0; k < w.wallDefs.size(); k++) {
        const WallDef& d = w.wallDefs[k];
        const int line = r->wallLines[k];
        for (int v : {d.from, d.to})
            if (v >= vertices)
                return Fail(r, line,
                            "vertex " + std::to_string(v) + " does not exist (there are " +
                                std::to_string(vertices) + ")");
        if (Same(From(w, d), To(w, d))) return Fail(r, line, "a wall of zero length");
        if (d.leadsTo != kSolid && d.leadsTo >= sectors)
            return Fail(r, line,
                        "opens into sector " + std::to_string(d.leadsTo) +
                            ", which does not exist (there are " + std::to_string(sectors) + ")");
    }
    return true;
}

// Reports the second of two walls of the sector that start (or end) at the
// same point: a loop passes each of its corners once.
bool CheckCornersUnique(Reading* r, int sector, int first, int count) {
    const World& w = *r->world;
    for (int b = first; b < first + count; b++) {
        for (int a = first; a < b; a++) {
            const bool starts = Same(From(w, w.wallDefs[a]), From(w, w.wallDefs[b]));
            if (!starts && !Same(To(w, w.wallDefs[a]), To(w, w.wallDefs[b]))) continue;
            const Point p = starts ? From(w, w.wallDefs[b]) : To(w, w.wallDefs[b]);
            return Fail(r, r->wallLines[b],
                        std::string("a second wall of sector ") + std::to_string(sector) +
                            (starts ? " starting at " : " ending at ") + Where(p));
        }
    }
    return true;
}

// The sector's walls in loop order (file order need not be loop order):
// every wall is followed by the one wall starting where it ends, and
// following them from the first must pass every wall once.
bool LoopOrder(Reading* r, int sector, int first, int count, std::vector<int>* loop) {
    const World& w = *r->world;
    if (!CheckCornersUnique(r, sector, first, count)) return false;
    std::vector<int> next(count, -1);
    for (int a = 0; a < count; a++) {
        for (int b = 0; b < count; b++)
            if (Same(To(w, w.wallDefs[first + a]), From(w, w.wallDefs[first + b]))) next[a] = b;
        if (next[a] < 0)
            return Fail(r, r->wallLines[first + a],
                        "the loop of sector " + std::to_string(sector) +
                            " is not closed: no wall of it starts at " +
                            Where(To(w, w.wallDefs[first + a])) + ", where this one ends");
    }
    // With starts and ends unique, next is one to one: a cycle returning to
    // the first wall early leaves other walls in loops of their own.
    loop->assign(1, first);
    for (int k = next[0]; k != 0; k = next[k])
        loop->push_back(first + k);
    if (loop->size() == static_cast<size_t>(count)) return true;
    return Fail(r, r->sectorLines[sector],
                "the walls of sector " + std::to_string(sector) + " form more than one loop");
}

// "sector 4 runs clockwise: swap FROM and TO on ...", naming the walls to
// turn round by their lines: all of the sector's as one span of lines, else
// each run of them in the file's order.
std::string RunsClockwise(const Reading& r, int sector, std::vector<int> turned) {
    const std::string head =
        "sector " + std::to_string(sector) + " runs clockwise: swap FROM and TO";
    std::sort(turned.begin(), turned.end());
    const auto line = [&](int wall) { return std::to_string(r.wallLines[wall]); };
    if (static_cast<int>(turned.size()) == r.world->sectorWalls[sector])
        return head + " on each of its walls (lines " + line(turned.front()) + "-" +
               line(turned.back()) + ")";
    std::vector<std::string> runs;
    for (size_t k = 0; k < turned.size();) {
        size_t end = k;
        while (end + 1 < turned.size() && turned[end + 1] == turned[end] + 1)
            end++;
        runs.push_back(end == k ? line(turned[k]) : line(turned[k]) + "-" + line(turned[end]));
        k = end + 1;
    }
    std::string list = runs.front();
    for (size_t k = 1; k < runs.size(); k++)
        list += (k + 1 == runs.size() ? " and " : ", ") + runs[k];
    return head + " on the " + (turned.size() == 1 ? "wall on line " : "walls on lines ") + list;
}

// Every corner turns left or runs straight on; none turns back or right.
bool CheckCorners(Reading* r, int sector, const std::vector<int>& loop) {
    const World& w = *r->world;
    int rightTurns = 0, leftTurns = 0, firstRight = -1;
    for (size_t k = 0; k < loop.size(); k++) {
        const WallDef& in = w.wallDefs[loop[k]];
        const WallDef& out = w.wallDefs[loop[(k + 1) % loop.size()]];
        const Point a = From(w, in), b = To(w, in), c = To(w, out);
        const int64_t turn = Turn(a, b, c);
        const int64_t onward = (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y);
        if (turn == 0 && onward < 0)
            return Fail(r, r->wallLines[loop[(k + 1) % loop.size()]],
                        "the loop of sector " + std::to_string(sector) +
                            " turns back on itself at " + Where(b));
        if (turn > 0) leftTurns++;
        if (turn < 0 && rightTurns++ == 0) firstRight = loop[(k + 1) % loop.size()];
    }
    if (rightTurns == 0) return true;
    if (leftTurns == 0) return Fail(r, r->sectorLines[sector], RunsClockwise(*r, sector, loop));
    return Fail(r, r->wallLines[firstRight],
                "sector " + std::to_string(sector) + " is not convex: its loop turns right at " +
                    Where(From(w, w.wallDefs[firstRight])));
}

bool Between(int64_t v, int64_t a, int64_t b) { return std::min(a, b) <= v && v <= std::max(a, b); }

// Whether the closed segments ab and cd share a point.
bool SegmentsMeet(Point a, Point b, Point c, Point d) {
    const int64_t abc = Turn(a, b, c), abd = Turn(a, b, d);
    const int64_t cda = Turn(c, d, a), cdb = Turn(c, d, b);
    auto sign = [](int64_t v) { return (v > 0) - (v < 0); };
    if (sign(abc) * sign(abd) < 0 && sign(cda) * sign(cdb) < 0) return true;
    auto on = [](Point p, Point q, Point s, int64_t turn) {
        return turn == 0 && Between(s.x, p.x, q.x) && Between(s.y, p.y, q.y);
    };
    return on(a, b, c, abc) || on(a, b, d, abd) || on(c, d, a, cda) || on(c, d, b, cdb);
}

// Walls that are not neighbours in the loop must not meet: with every corner
// convex, that is what keeps a loop from winding round twice.
bool CheckCrossings(Reading* r, int sector, const std::vector<int>& loop) {
    const World& w = *r->world;
    const size_t n = loop.size();
    for (size_t i = 0; i < n; i++) {
        for (size_t j = i + 2; j < n; j++) {
            if (i == 0 && j == n - 1) continue;
            const WallDef& a = w.wallDefs[loop[i]];
            const WallDef& b = w.wallDefs[loop[j]];
            if (!SegmentsMeet(From(w, a), To(w, a), From(w, b), To(w, b))) continue;
            const int later = std::max(r->wallLines[loop[i]], r->wallLines[loop[j]]);
            const int earlier = std::min(r->wallLines[loop[i]], r->wallLines[loop[j]]);
            return Fail(r, later,
                        "this wall of sector " + std::to_string(sector) +
                            " crosses the one on line " + std::to_string(earlier));
        }
    }
    return true;
}

bool CheckSectors(Reading* r) {
    const World& w = *r->world;
    std::vector<int> loop;
    int first = 0;
    for (int s = 0; s < static_cast<int>(w.sectorWalls.size()); s++) {
        const int count = w.sectorWalls[s];
        if (count < 3)
            return Fail(r, r->sectorLines[s],
                        "sector " + std::to_string(s) + " has " + std::to_string(count) +
                            " walls; a sector needs at least 3");
        if (!LoopOrder(r, s, first, count, &loop) || !CheckCorners(r, s, loop) ||
            !CheckCrossings(r, s, loop))
            return false;
        first += count;
    }
    return true;
}

std::vector<int> FirstWalls(const World& w) {
    std::vector<int> first(w.sectorWalls.size() + 1, 0);
    for (size_t s = 0; s < w.sectorWalls.size(); s++)
        first[s + 1] = first[s] + w.sectorWalls[s];
    return first;
}

// The sector's walls that have the middle of its corners on their right: in
// a convex room drawn clockwise, all of them. Exact: the middle is scaled by
// twice the wall count rather than divided.
std::vector<int> WallsTurnedRound(const World& w, int first, int count) {
    using Wide = __int128;
    int64_t sumX = 0, sumY = 0;
    for (int k = first; k < first + count; k++) {
        sumX += From(w, w.wallDefs[k]).x + To(w, w.wallDefs[k]).x;
        sumY += From(w, w.wallDefs[k]).y + To(w, w.wallDefs[k]).y;
    }
    const int64_t scale = 2 * int64_t{count};
    std::vector<int> turned;
    for (int k = first; k < first + count; k++) {
        const Point a = From(w, w.wallDefs[k]), b = To(w, w.wallDefs[k]);
        const Wide across =
            Wide{b.x - a.x} * (sumY - scale * a.y) - Wide{b.y - a.y} * (sumX - scale * a.x);
        if (across < 0) turned.push_back(k);
    }
    return turned;
}

// Whether the sector, with these walls turned round, is a sound room.
bool SoundWhenTurned(Reading* r, int sector, int first, const std::vector<int>& turned) {
    World& w = *r->world;
    for (int k : turned)
        std::swap(w.wallDefs[k].from, w.wallDefs[k].to);
    std::string* error = r->error;
    std::string ignored;
    r->error = &ignored;
    std::vector<int> loop;
    const bool sound = LoopOrder(r, sector, first, w.sectorWalls[sector], &loop) &&
                       CheckCorners(r, sector, loop) && CheckCrossings(r, sector, loop);
    r->error = error;
    for (int k : turned)
        std::swap(w.wallDefs[k].from, w.wallDefs[k].to);
    return sound;
}

// A room drawn clockwise, wholly or but for an opening already turned to
// suit its neighbour, is named as such before the twin check, which would
// otherwise blame the neighbour's correct line: when most of its walls have
// its middle on their right and turning those round makes a sound room.
bool CheckNoneClockwise(Reading* r) {
    const World& w = *r->world;
    const std::vector<int> firstWall = FirstWalls(w);
    for (int s = 0; s < static_cast<int>(w.sectorWalls.size()); s++) {
        const int count = w.sectorWalls[s];
        if (count < 3) continue;
        const std::vector<int> turned = WallsTurnedRound(w, firstWall[s], count);
        if (2 * static_cast<int>(turned.size()) > count &&
            SoundWhenTurned(r, s, firstWall[s], turned))
            return Fail(r, r->sectorLines[s], RunsClockwise(*r, s, turned));
    }
    return true;
}

// What stands in sector `into` between an opening's two ends, when it is not
// the twin: the same edge the same way, or the reverse edge but solid or
// opening elsewhere. Empty when nothing lies there.
std::string NotTheTwin(const Reading* r, const std::vector<int>& firstWall, int opening, int into) {
    const World& w = *r->world;
    const WallDef& d = w.wallDefs[opening];
    for (int t = firstWall[into]; t < firstWall[into + 1]; t++) {
        const WallDef& e = w.wallDefs[t];
        const std::string there = "; the wall on line " + std::to_string(r->wallLines[t]);
        if (Same(From(w, e), From(w, d)) && Same(To(w, e), To(w, d)))
            return there + " runs the same way as this one: a twin runs the other way";
        if (!Same(From(w, e), To(w, d)) || !Same(To(w, e), From(w, d))) continue;
        if (e.leadsTo == kSolid) return there + " is solid";
        return there + " opens into sector " + std::to_string(e.leadsTo);
    }
    return "";
}

// An opening from P to Q into B needs B's wall from Q to P opening back: the
// two sectors then share that edge exactly, on opposite sides.
bool CheckOpenings(Reading* r) {
    const World& w = *r->world;
    const std::vector<int> firstWall = FirstWalls(w);
    for (size_t s = 0; s < w.sectorWalls.size(); s++) {
        for (int k = firstWall[s]; k < firstWall[s + 1]; k++) {
            const WallDef& d = w.wallDefs[k];
            if (d.leadsTo == kSolid) continue;
            if (d.leadsTo == static_cast<int>(s))
                return Fail(r, r->wallLines[k], "opens into its own sector " + std::to_string(s));
            bool twin = false;
            for (int t = firstWall[d.leadsTo]; t < firstWall[d.leadsTo + 1] && !twin; t++) {
                const WallDef& e = w.wallDefs[t];
                twin = e.leadsTo == static_cast<int>(s) && Same(From(w, e), To(w, d)) &&
                       Same(To(w, e), From(w, d));
            }
            if (!twin)
                return Fail(r, r->wallLines[k],
                            "this opening has no twin: sector " + std::to_string(d.leadsTo) +
                                " needs \"wall " + std::to_string(d.to) + " " +
                                std::to_string(d.from) + " - " + std::to_string(s) + "\", from " +
                                Where(To(w, d)) + " to " + Where(From(w, d)) + " opening back" +
                                NotTheTwin(r, firstWall, k, d.leadsTo));
        }
    }
    return true;
}

// Of the walls whose line the start is beyond (or, if none, on), the one
// whose piece of that line is nearest: walls may share a line, a doorway
// between two solid pieces.
int WallStartIsPast(const World& w, int first, int count, Point p, bool* beyond) {
    int found = -1;
    double nearest = HUGE_VAL;
    *beyond = false;
    for (int k = first; k < first + count; k++) {
        const Point a = From(w, w.wallDefs[k]), b = To(w, w.wallDefs[k]);
        const int64_t turn = Turn(a, b, p);
        if (turn > 0 || (*beyond && turn == 0)) continue;
        const double ex = static_cast<double>(b.x - a.x), ey = static_cast<double>(b.y - a.y);
        const double along =
            std::clamp((static_cast<double>(p.x - a.x) * ex + static_cast<double>(p.y - a.y) * ey) /
                           (ex * ex + ey * ey),
                       0.0, 1.0);
        const double distance = std::hypot(static_cast<double>(p.x - a.x) - along * ex,
                                           static_cast<double>(p.y - a.y) - along * ey);
        if (turn < 0 && !*beyond) nearest = HUGE_VAL;  // beyond any line outranks on one
        if (distance < nearest) {
            nearest = distance;
            found = k;
        }
        *beyond = *beyond || turn < 0;
    }
    return found;
}

// Whether p, inside the wall's line, lies where the motion keeps the viewer
// out: less than the clearance from the line, along the wall or within the
// clearance past either end. Exact: the length is a square root, so each
// comparison with a multiple of it is made between squares, in 128 bits.
bool WithinClearance(Point a, Point b, Point p) {
    using Wide = __int128;
    const int64_t ex = b.x - a.x, ey = b.y - a.y;
    const Wide lengthSquared = Wide{ex} * ex + Wide{ey} * ey;
    const Wide limit = Wide{kStartClearance} * kStartClearance * lengthSquared;
    const Wide across = Turn(a, b, p);  // the distance from the line times the length
    const Wide along = Wide{p.x - a.x} * ex + Wide{p.y - a.y} * ey;  // times the length
    const Wide past = along - lengthSquared;                         // past the end, likewise
    return across * across < limit && (along >= 0 || along * along < limit) &&
           (past <= 0 || past * past < limit);
}

// The start lies inside its sector and out of every solid wall's clearance as
// the motion keeps it, so the first step behaves as in any other place.
bool CheckStart(Reading* r) {
    const World& w = *r->world;
    if (r->startLine == 0) return Fail(r, r->lastLine, "no start line");
    const int sectors = static_cast<int>(w.sectorWalls.size());
    if (w.startSector >= sectors)
        return Fail(r, r->startLine,
                    "start sector " + std::to_string(w.startSector) +
                        " does not exist (there are " + std::to_string(sectors) + ")");
    const int first = FirstWalls(w)[w.startSector], count = w.sectorWalls[w.startSector];
    const Point p{w.startX, w.startY};
    const std::string start = "the start " + Where(p);
    bool beyond;
    const int past = WallStartIsPast(w, first, count, p, &beyond);
    if (past >= 0) {
        const std::string wall = w.wallDefs[past].leadsTo == kSolid ? "wall" : "opening";
        const std::string line = std::to_string(r->wallLines[past]);
        return Fail(r, r->startLine,
                    beyond ? start + " lies outside sector " + std::to_string(w.startSector) +
                                 ", beyond the " + wall + " on line " + line
                           : start + " lies on the line of the " + wall + " on line " + line +
                                 ", not inside sector " + std::to_string(w.startSector));
    }
    for (int k = first; k < first + count; k++) {
        const Point a = From(w, w.wallDefs[k]), b = To(w, w.wallDefs[k]);
        if (w.wallDefs[k].leadsTo != kSolid || !WithinClearance(a, b, p)) continue;
        const double across =
            static_cast<double>(Turn(a, b, p)) /
            std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
        return Fail(r, r->startLine,
                    start + " is within the motion's 0.3-unit clearance of the wall on line " +
                        std::to_string(r->wallLines[k]) + " (" + Units(std::llround(across)) +
                        " units from its line)");
    }
    return true;
}

// A file is drawn with x to the right and y up, as on paper. The renderer
// sees its world with +x on the viewer's left (heading 2048 looks along +x
// and the Left key raises the heading), so a drawing's x is stored negated.
// The mirror turns each counter-clockwise loop clockwise, so each wall is
// stored from its end to its start, which puts its room on its left again.
// A drawing's heading counts from +x, the renderer's from +y: east, drawn
// heading 0, is the renderer's -x, heading 6144.
void StoreForTheRenderer(World* w, unsigned drawnTurns) {
    for (std::array<fixed, 2>& v : w->vertices)
        v[0] = -v[0];
    for (WallDef& d : w->wallDefs)
        std::swap(d.from, d.to);
    w->startX = -w->startX;
    w->startAngle = (drawnTurns + 6144) & 8191;
}

}  // namespace

bool InsideSector(const World& world, int sector, fixed x, fixed y) {
    if (sector < 0 || static_cast<size_t>(sector) >= world.sectorWalls.size()) return false;
    int first = 0;
    for (int s = 0; s < sector; s++)
        first += world.sectorWalls[static_cast<size_t>(s)];
    const Point p{x, y};
    for (int k = first; k < first + world.sectorWalls[static_cast<size_t>(sector)]; k++) {
        const WallDef& d = world.wallDefs[static_cast<size_t>(k)];
        if (Turn(From(world, d), To(world, d), p) <= 0) return false;
    }
    return world.sectorWalls[static_cast<size_t>(sector)] > 0;
}

bool LoadWorldFile(const char* file, World* world, std::string* error) {
    *world = World{};
    Reading r{file, world, error, {}, {}};
    std::string text;
    return ReadWorldText(&r, &text) && LoadWorldText(file, text, world, error);
}

bool LoadWorldText(const char* name, const std::string& text, World* world, std::string* error) {
    *world = World{};
    Reading r{name, world, error, {}, {}};
    if (!ReadLines(&r, text)) return false;
    if (world->sectorWalls.empty()) return Fail(&r, r.lastLine, "no sectors");
    // A clockwise room first, as every twin of it looks wrong; then twins
    // before loops: a twin written the wrong way round also breaks its own
    // sector's loop, and the opening's line says more about the fault.
    if (!CheckWallFields(&r) || !CheckNoneClockwise(&r) || !CheckOpenings(&r) ||
        !CheckSectors(&r) || !CheckStart(&r))
        return false;
    StoreForTheRenderer(world, r.startTurns);
    return true;
}

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    const char* blanks = " \t\r\v\f";
    size_t at = line.find_first_not_of(blanks);
    while (at != std::string::npos) {
        const size_t end = line.find_first_of(blanks, at);
        words.push_back(line.substr(at, end - at));
        at = end == std::string::npos ? end : line.find_first_not_of(blanks, end);
    }
    return words;
}

std::string QuotedWord(const std::string& word) {
    constexpr size_t kShownBytes = 40;  // a long line of junk gives a short message
    std::string q = "\"";
    for (unsigned char c : word.substr(0, kShownBytes)) {
        if (c >= 0x20 && c < 0x7F) {
            q += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            q += hex;
        }
    }
    return q + (word.size() > kShownBytes ? "\"..." : "\"");
}
