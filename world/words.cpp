// Words of a line, as world files and replay scripts are read, and a word as
// a message quotes it.
#include "world/world.h"

#include <cstdio>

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
