// The replay script's words, their checks, what a pose does to the viewer,
// and the tools' start-up without a screen.
#include "tools/script.h"
#include "tables/tables.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// The keys a frame may hold, by the words that name them.
struct ScriptKey {
    const char* name;
    // The member of KeysHeld that this word sets, so ParseFrame can set any held key through one
    // loop.
    bool KeysHeld::*held;
};
// Searched in order by ParseFrame; the word list in its refusal names these same keys and must
// change with them.
const ScriptKey kScriptKeys[] = {
    {"left", &KeysHeld::left}, {"right", &KeysHeld::right},   {"up", &KeysHeld::up},
    {"down", &KeysHeld::down}, {"lshift", &KeysHeld::lshift}, {"rshift", &KeysHeld::rshift},
    {"alt", &KeysHeld::alt},   {"altgr", &KeysHeld::altgr},
};

// A decimal integer: an optional minus sign and digits, nothing else.
bool ParseNumber(const std::string& word, const char* name, long long low, long long high,
                 long long* value, std::string* why) {
    const size_t first = word[0] == '-' ? 1 : 0;
    // Refuses "", "-", "+5", "1.5" and " 7" before strtoll sees them, so its leniency over signs
    // and spaces never applies; "-0" passes as zero.
    if (word.size() == first || word.find_first_not_of("0123456789", first) != std::string::npos) {
        *why = std::string(name) + " " + QuotedWord(word) + " is not a whole number";
        return false;
    }
    // Cleared first because strtoll sets ERANGE only on overflow and otherwise leaves errno as it
    // was.
    errno = 0;
    *value = std::strtoll(word.c_str(), nullptr, 10);
    // On overflow strtoll returns LLONG_MIN or LLONG_MAX, which ERANGE catches even where
    // low..high would take that value.
    if (errno == ERANGE || *value < low || *value > high) {
        // Digits only, so shown bare; a long one cut short as QuotedWord does.
        const std::string shown = word.size() <= 40 ? word : word.substr(0, 40) + "...";
        *why = std::string(name) + " " + shown + " is out of range " + std::to_string(low) + ".." +
               std::to_string(high);
        return false;
    }
    return true;
}

bool ParsePose(const std::vector<std::string>& words, int sectors, ScriptCommand* command,
               std::string* why) {
    // Exactly the command word and four numbers, with a different reason for too few and too many.
    if (words.size() != 5) {
        *why =
            words.size() < 5 ? "pose needs X Y ANGLE SECTOR" : "pose takes only X Y ANGLE SECTOR";
        return false;
    }
    long long x, y, angle, sector;
    // Checked left to right, so the first bad word gives the reason. With sectors 0 the SECTOR
    // range is 0..-1, and every pose is refused.
    if (!ParseNumber(words[1], "X", INT_MIN, INT_MAX, &x, why) ||
        !ParseNumber(words[2], "Y", INT_MIN, INT_MAX, &y, why) ||
        !ParseNumber(words[3], "ANGLE", 0, 8191, &angle, why) ||
        !ParseNumber(words[4], "SECTOR", 0, sectors - 1, &sector, why))
        return false;
    command->kind = CommandKind::Pose;
    command->x = static_cast<fixed>(x);
    command->y = static_cast<fixed>(y);
    // Each value has already been held inside the range of its target type, so these casts keep
    // it.
    command->angle = static_cast<unsigned>(angle);
    command->sector = static_cast<int>(sector);
    return true;
}

// The keys a press line may name: those the frame function answers.
struct PressKey {
    const char* name;
    bool KeysPressed::*pressed;
};
const PressKey kPressKeys[] = {
    {"tab", &KeysPressed::tab},     {"f", &KeysPressed::f},
    {"space", &KeysPressed::space}, {"backspace", &KeysPressed::backspace},
    {"c", &KeysPressed::c},         {"plus", &KeysPressed::plus},
    {"minus", &KeysPressed::minus}, {"h", &KeysPressed::h},
    {"i", &KeysPressed::i},         {"[", &KeysPressed::openBracket},
    {"]", &KeysPressed::closeBracket}, {"period", &KeysPressed::period},
    {"comma", &KeysPressed::comma}, {"m", &KeysPressed::m},
    {"f5", &KeysPressed::f5},       {"f12", &KeysPressed::f12},
};

bool ParsePress(const std::vector<std::string>& words, ScriptCommand* command, std::string* why) {
    // Cleared before the words are read, so no key from an earlier press line survives in the
    // command.
    command->pressed = KeysPressed{};
    // A bare press is refused, while a bare frame is sound and holds nothing.
    if (words.size() < 2) {
        *why = "press needs a KEY";
        return false;
    }
    for (size_t w = 1; w < words.size(); w++) {
        const PressKey* k = std::begin(kPressKeys);
        while (k != std::end(kPressKeys) && words[w] != k->name)
            k++;
        if (k == std::end(kPressKeys)) {
            *why = "unknown key " + QuotedWord(words[w]) +
                   " to press (keys: tab f space backspace c plus minus h i [ ] period comma m f5 "
                   "f12)";
            return false;
        }
        // A key named twice is simply set twice. Press lines do not add up: RunScript replaces its
        // pending keys with each press line.
        command->pressed.*(k->pressed) = true;
    }
    command->kind = CommandKind::Press;
    return true;
}

bool ParseFrame(const std::vector<std::string>& words, ScriptCommand* command, std::string* why) {
    // With no key words the frame holds no keys.
    command->held = KeysHeld{};
    for (size_t w = 1; w < words.size(); w++) {
        const ScriptKey* k = std::begin(kScriptKeys);
        while (k != std::end(kScriptKeys) && words[w] != k->name)
            k++;
        if (k == std::end(kScriptKeys)) {
            *why = "unknown key " + QuotedWord(words[w]) +
                   " (keys: left right up down lshift rshift alt altgr)";
            return false;
        }
        command->held.*(k->held) = true;
    }
    command->kind = CommandKind::Frame;
    return true;
}

// snapshot FILE or map FILE.
bool ParseFileCommand(const std::vector<std::string>& words, CommandKind kind,
                      ScriptCommand* command, std::string* why) {
    if (words.size() != 2) {
        *why = words[0] + (words.size() < 2 ? " needs a FILE" : " takes only one FILE");
        return false;
    }
    // A std::string can hold a NUL, where a C path would stop short and a different file would be
    // written.
    if (words[1].find('\0') != std::string::npos) {
        *why = "FILE " + QuotedWord(words[1]) + " holds a NUL byte";
        return false;
    }
    command->kind = kind;
    command->file = words[1];
    return true;
}

// walk, column X, or click X.
bool ParseWalkCommand(const std::vector<std::string>& words, ScriptCommand* command,
                      std::string* why) {
    // The caller has already seen that words[0] is walk, column or click.
    if (words[0] == "walk") {
        if (words.size() != 1) {
            *why = "walk takes nothing more";
            return false;
        }
        command->kind = CommandKind::Walk;
        return true;
    }
    long x = -1;
    char* end = nullptr;
    // Unlike ParseNumber, strtol takes a leading '+' here, so "click +7" is column 7; an overflow
    // returns LONG_MAX, which the width bound refuses.
    if (words.size() == 2) x = std::strtol(words[1].c_str(), &end, 10);
    // The end checks refuse an empty word and trailing text such as "12x".
    if (words.size() != 2 || end == words[1].c_str() || *end != '\0' || x < 0 ||
        x >= kScreenWidth) {
        *why = words[0] + " needs one X from 0 to " + std::to_string(kScreenWidth - 1);
        return false;
    }
    // Click and column share one range: a click aims at a view column.
    command->kind = words[0] == "click" ? CommandKind::Click : CommandKind::Column;
    command->column = static_cast<int>(x);
    return true;
}

}  // namespace

bool ParseScriptLine(const std::string& line, ScriptCommand* command, std::string* why,
                     int sectors) {
    const std::vector<std::string> words = SplitWords(line);
    // Set first, so a refused line, a blank line and a comment all leave kind Nothing.
    command->kind = CommandKind::Nothing;
    // A first word starting with '#' makes the line a comment even without a space, as in "#note".
    if (words.empty() || words[0][0] == '#') return true;
    if (words[0] == "pose") return ParsePose(words, sectors, command, why);
    if (words[0] == "frame") return ParseFrame(words, command, why);
    if (words[0] == "press") return ParsePress(words, command, why);
    if (words[0] == "snapshot") return ParseFileCommand(words, CommandKind::Snapshot, command, why);
    if (words[0] == "map") return ParseFileCommand(words, CommandKind::Map, command, why);
    if (words[0] == "walk" || words[0] == "column" || words[0] == "click")
        return ParseWalkCommand(words, command, why);
    *why = "unknown command " + QuotedWord(words[0]) +
           " (commands: pose frame press click snapshot map walk column)";
    return false;
}

int ReadScriptLine(FILE* in, std::string* line, std::string* why) {
    line->clear();
    int c;
    // One byte at a time, so the length limit holds before the string grows.
    while ((c = std::fgetc(in)) != EOF && c != '\n') {
        // No command needs a long line; reading on would hold any amount.
        if (line->size() == kLongestScriptLine) {
            *why = "longer than " + std::to_string(kLongestScriptLine) + " bytes";
            return -1;
        }
        line->push_back(static_cast<char>(c));
    }
    // A read error fails the line even when some bytes were read, instead of returning the part.
    if (std::ferror(in)) {
        *why = std::string("cannot read the script: ") + std::strerror(errno);
        return -1;
    }
    // A last line with no newline still counts as a line. For "x\n" then the end, calls return 1
    // with "x", then 0.
    return c == EOF && line->empty() ? 0 : 1;
}

bool CheckPose(const ScriptCommand& pose, const World& world, std::string* why) {
    if (InsideSector(world, pose.sector, pose.x, pose.y)) return true;
    // The search in index order serves only the reason, which names the lowest-numbered sector
    // holding the point.
    int holder = 0;
    const int count = static_cast<int>(world.sectorWalls.size());
    while (holder < count && !InsideSector(world, holder, pose.x, pose.y))
        holder++;
    *why = "the point " + std::to_string(pose.x) + " " + std::to_string(pose.y) +
           " is not inside sector " + std::to_string(pose.sector) + " (" +
           (holder < count ? "it is inside sector " + std::to_string(holder)
                           : "no sector holds it inside its walls") +
           ")";
    return false;
}

void ApplyPose(const ScriptCommand& pose, Run* run) {
    // Only the viewer changes here; RunScript calls CheckPose before this.
    run->playerX = pose.x;
    run->playerY = pose.y;
    run->playerAngle = pose.angle;
    run->playerSector = pose.sector;
}

bool StartTool(Run* run, Frame* frame, std::string* error) {
    // A missing or broken texture is named first, as the program names it.
    if (!CheckTextures(error)) return false;
    if (!BeginRun(run, false, error)) return false;
    if (NewFrame(frame, kScreenWidth, kScreenHeight)) return true;
    // BeginRun has succeeded, so the run is finished again before returning; that step's own
    // message is dropped so the frame's reason is reported.
    std::string ignored;
    FinishRun(run, false, &ignored);
    *error = "cannot create the frame buffer";
    return false;
}

void EndTool(Run* run, Frame* frame) {
    // The frame is freed before the run is finished, the reverse of the order StartTool makes them
    // in.
    FreeFrame(frame);
    std::string ignored;  // the tools keep no recording
    FinishRun(run, true, &ignored);
}

int ToolStartFailed(const char* tool, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", tool, why.c_str());
    return 1;
}
