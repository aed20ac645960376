// The lines over the view that come and go: a notice, a reload's fault and
// the start's hint naming H, and the rows they are written in.
#pragma once

#include "inspect/draw.h"

#include <string>
#include <vector>

struct Messages {
    int hintFrames = 0;    // frames the start's hint naming H is still shown
    std::string notice;    // a line shown for a moment: a picture's name, a reload's result
    int noticeFrames = 0;  // frames it is still shown
    std::string fault;     // F5's fault, shown until a reload succeeds; empty: none
};

// Rows of text over the view: kTextRow pixels apart, on a panel reaching
// kTextMargin beyond the letters either side.
constexpr int kTextRow = kTextCell + 3;
constexpr int kTextMargin = 6;
// The text in rows no wider than width pixels, broken between words, and a
// word wider than a row (a long path) broken where the row ends.
std::vector<std::string> WrapText(const std::string& text, int width);
// A notice shown for about two seconds.
void ShowNotice(Messages* messages, const std::string& text);
// The hint a run starts with, naming the key that shows every key; after a
// few seconds it fades. The program and the page start it, the tools do not.
constexpr const char* kKeysHint = "H: every key";
void StartKeysHint(Messages* messages);
