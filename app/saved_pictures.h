// F12's pictures: saved as the next free portalwalk-NNN.pcx in the first
// folder that takes it, and the answer shown as a notice.
#pragma once

#include "app/messages.h"
#include "frame/frame.h"

#include <string>
#include <vector>

// "portalwalk-007.pcx" for 7.
std::string PictureName(int number);
constexpr int kMostPictures = 999;
// Where pictures are saved, in order: the working folder (""), the user's
// pictures folder ($XDG_PICTURES_DIR, else XDG_PICTURES_DIR in the desktop's
// user-dirs.dirs) and home, each named once.
std::vector<std::string> PictureFolders();
// Saves the picture as the first of portalwalk-001.pcx .. portalwalk-999.pcx
// that does not exist in the first of PictureFolders that takes it, named in
// *name (the bare name in the working folder, else the whole path). On
// failure returns false with each folder's reason and leaves no file behind.
bool SavePicture(const Frame& picture, const Palette& palette, std::string* name, std::string* why);
// The same in the working folder only, as the tools keep their pictures.
bool SavePictureHere(const Frame& picture, const Palette& palette, std::string* name,
                     std::string* why);
// F12: the frame as shown kept by the platform's keeper (SavePicture on the
// desktop), its name (or why it could not be kept) in a notice; a failure on
// standard error too.
using PictureKeeper = bool (*)(const Frame& picture, const Palette& palette, std::string* name,
                               std::string* why);
bool AnswerPicture(const Frame& shown, const Palette& palette, PictureKeeper keep,
                   Messages* messages, std::string* name);
