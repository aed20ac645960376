// The lines that come and go over the view, and the rows they are broken
// into.
#include "app/messages.h"

namespace {

constexpr int kNoticeFrames = 140;  // two seconds at 70 frames a second
constexpr int kHintFrames = 280;    // four seconds at 70 frames a second

}  // namespace

std::vector<std::string> WrapText(const std::string& text, int width) {
    std::vector<std::string> rows;
    std::string row;
    for (size_t at = 0; at < text.size();) {
        const size_t space = text.find(' ', at);
        const size_t end = space == std::string::npos ? text.size() : space;
        std::string word = text.substr(at, end - at);
        at = end + 1;
        const std::string longer = row.empty() ? word : row + " " + word;
        if (TextWidth(longer.c_str()) <= width) {
            row = longer;
            continue;
        }
        if (!row.empty()) rows.push_back(row);
        // A word wider than a row: as much as fits, and the rest on the next.
        while (TextWidth(word.c_str()) > width) {
            size_t fits = 1;
            while (fits < word.size() && TextWidth(word.substr(0, fits + 1).c_str()) <= width)
                fits++;
            rows.push_back(word.substr(0, fits));
            word.erase(0, fits);
        }
        row = word;
    }
    if (!row.empty()) rows.push_back(row);
    return rows;
}

void StartKeysHint(Messages* messages) { messages->hintFrames = kHintFrames; }

void ShowNotice(Messages* messages, const std::string& text) {
    messages->notice = text;
    messages->noticeFrames = kNoticeFrames;
}
