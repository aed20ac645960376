// The table of keys against what is made from it or written beside it:
// --help's key lines, the manual page's KEYS and the README's table.
#include "app/keys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const char* file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A roff line as the manual shows it: ".B X" is X; ".BR" alternates quoted
// and bare pieces with no space between them; "\-" is a minus.
std::string RoffText(const std::string& line) {
    std::string out;
    size_t at = line.find(' ');
    if (at == std::string::npos) return out;
    const bool alternating = line.rfind(".BR ", 0) == 0;
    for (at++; at < line.size();) {
        if (line[at] == '"') {
            const size_t end = line.find('"', at + 1);
            out += line.substr(at + 1, end - at - 1);
            at = end + 1;
        } else if (line.compare(at, 2, "\\-") == 0) {
            out += '-';
            at += 2;
        } else if (line[at] == ' ' && alternating) {
            at++;
        } else {
            out += line[at++];
        }
    }
    return out;
}

std::string Unescaped(std::string text) {
    for (size_t at; (at = text.find("\\-")) != std::string::npos;)
        text.replace(at, 2, "-");
    return text;
}

std::string Sentence(const char* does) {
    std::string s = does;
    s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s + ".";
}

std::vector<const KeyUse*> Rows(unsigned where) {
    std::vector<const KeyUse*> rows;
    for (int i = 0; i < kKeyUseCount; i++)
        if (kKeyUses[i].where & where) rows.push_back(&kKeyUses[i]);
    return rows;
}

TEST(Keys, EveryRowHasKeysWordsAndAPlace) {
    for (const KeyUse* use : Rows(kEverywhere)) {
        EXPECT_GT(std::string(use->keys).size(), 0u);
        EXPECT_GT(std::string(use->does).size(), 0u) << use->keys;
        EXPECT_LT(std::string(use->keys).size(), 30u) << "--help's column: " << use->keys;
    }
    EXPECT_EQ(Rows(kEverywhere).size(), static_cast<size_t>(kKeyUseCount));
}

// Each .TP of KEYS: the keys as the table names them, then a first line that
// is the table's words as a sentence; the desktop's rows, in order.
TEST(Keys, TheManualPageListsTheDesktopsKeys) {
    const std::vector<std::string> lines = Lines(MANUAL_PAGE);
    std::vector<std::string> keys, first;
    bool inKeys = false;
    for (size_t i = 0; i < lines.size(); i++) {
        if (lines[i].rfind(".SH", 0) == 0) inKeys = lines[i] == ".SH KEYS";
        if (!inKeys || lines[i] != ".TP" || i + 2 >= lines.size()) continue;
        keys.push_back(RoffText(lines[i + 1]));
        first.push_back(Unescaped(lines[i + 2]));
    }
    const std::vector<const KeyUse*> rows = Rows(kOnDesktop);
    ASSERT_EQ(keys.size(), rows.size());
    for (size_t i = 0; i < rows.size(); i++) {
        EXPECT_EQ(keys[i], rows[i]->keys);
        EXPECT_EQ(first[i], Sentence(rows[i]->does)) << rows[i]->keys;
    }
}

// The README's table, row for row: the keys, their words and what they do
// in the page ("yes" as on the desktop, "no" where they do nothing there).
TEST(Keys, TheReadmesTableIsTheTable) {
    const std::vector<std::string> lines = Lines(README);
    const std::string head = "| keys | does | in the page |";
    size_t at = 0;
    while (at < lines.size() && lines[at] != head)
        at++;
    ASSERT_LT(at, lines.size()) << "no line " << head;
    std::vector<std::string> table;
    for (at += 2; at < lines.size() && lines[at].rfind("|", 0) == 0; at++)
        table.push_back(lines[at]);
    std::vector<std::string> want;
    for (const KeyUse* use : Rows(kEverywhere)) {
        const std::string page = !(use->where & kOnPage) ? "no" : use->onPage ? use->onPage : "yes";
        want.push_back(std::string("| ") + use->keys + " | " + use->does + " | " + page + " |");
    }
    EXPECT_EQ(table, want);
}

}  // namespace
