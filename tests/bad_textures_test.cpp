// The texture check that runs before any screen opens, over every way a
// texture file can be spoilt (tests/reliability/make_bad_texture.py makes
// them from the good ones): each spoilt file stops the start with one line
// naming the file, the fault and the folder, and leaves the folder as it
// was; a texture is drawn as its file shows it or refused, so any size but
// 64 x 64 and any colour it draws with that the run's palette gives otherwise
// are refused, while other colours in unused entries load. Runs in the build
// folder, beside the good textures; needs no display.
#include "app/textures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const char* const kNames[] = {"weirdo.pcx", "brick.pcx", "brickd.pcx"};

// A kind of spoilt file and the start of the reason its message gives; no
// reason for the changes that are taken.
struct Spoilt {
    const char* kind;
    const char* reason;
};

// A palette of its own in brickd.pcx, the run's, makes the first of the
// others wrong instead; the message names both.
std::string Blamed(const std::string& name, const std::string& kind) {
    return kind == "own-palette" && name == "brickd.pcx" ? "weirdo.pcx" : name;
}

const Spoilt kKinds[] = {
    {"missing", "file not found"},
    {"directory", "is a directory"},
    {"fifo", "not a regular file"},
    {"huge", "too large for a texture image"},
    {"empty", "empty file"},
    {"short-header", "truncated PCX header"},
    {"short-pixels", "truncated: the pixel data"},
    {"short-pixels-palette", "truncated: the pixel data"},
    {"rgb24", "has 24 bits per pixel, needs 8"},
    {"small", "is 32 x 32, needs at least 64 x 64"},
    {"giant", "is 5000 x 64, larger than 4096 x 4096"},
    {"planar", "has 8 colour planes, needs 1"},
    {"inverted", "has an implausible PCX header"},
    {"png", "not a PCX image"},
    {"unreadable", "cannot open it: Permission denied"},
    {"stray-palette-byte", "has 1 byte between the pixel data and the palette"},
    {"run-across-row", "has a run across the end of row 0"},
    {"zero-run", "has a run of length zero in row 0"},
    {"side-63", "is 63 x 64, needs at least 64 x 64"},
    {"side-64", nullptr},
    {"side-65", "is 65 x 64, needs 64 x 64"},
    {"side-256", "is 256 x 256, needs 64 x 64"},
    {"side-4096", "is 4096 x 4096, needs 64 x 64"},
    {"side-4097", "is 4097 x 4096, larger than 4096 x 4096"},
    {"own-palette", "has a palette of its own: its colour "},
    {"palette-unused", nullptr},
};

// What a folder holds: names, kinds, sizes, times and modes.
std::string Listing(const fs::path& dir) {
    std::string list;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        const fs::file_status st = e.symlink_status();
        list += e.path().filename().string() + " " + std::to_string(static_cast<int>(st.type())) +
                " " + std::to_string(static_cast<int>(st.permissions()));
        if (st.type() == fs::file_type::regular)
            list += " " + std::to_string(e.file_size()) + " " +
                    std::to_string(e.last_write_time().time_since_epoch().count());
        list += "\n";
    }
    return list;
}

class BadTextures : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/bad_textures_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        cases_ = pattern;
        const std::string make = std::string(MAKE_BAD_TEXTURE) + " '" +
                                 fs::current_path().string() + "' '" + cases_.string() + "' --all";
        ASSERT_EQ(std::system(make.c_str()), 0) << make;
    }
    static void TearDownTestSuite() {
        std::system(("chmod -R u+rwx '" + cases_.string() + "'").c_str());
        fs::remove_all(cases_);
    }
    static fs::path cases_;
};

fs::path BadTextures::cases_;

TEST_F(BadTextures, EachStopsTheStartWithOneLineOrLoads) {
    const fs::path home = fs::current_path();
    int refused = 0, loaded = 0, skipped = 0;
    for (const char* name : kNames) {
        for (const Spoilt& s : kKinds) {
            const std::string what = std::string(name) + " " + s.kind;
            // Root reads a mode 000 file all the same.
            if (std::string(s.kind) == "unreadable" && geteuid() == 0) {
                skipped++;
                continue;
            }
            const fs::path dir = cases_ / name / s.kind;
            const std::string before = Listing(dir);
            fs::current_path(dir);
            std::string error;
            const bool taken = CheckTextures(&error);
            if (s.reason == nullptr) {
                EXPECT_TRUE(taken) << what << ": " << error;
                Palette palette;
                Textures textures;
                if (LoadTextures(&textures, &palette, &error)) {
                    FreeTextures(&textures);
                    loaded++;
                } else {
                    ADD_FAILURE() << what << ": " << error;
                }
            } else {
                EXPECT_FALSE(taken) << what;
                const std::string start =
                    "cannot load \"" + Blamed(name, s.kind) + "\": " + s.reason;
                const std::string end = " (looked in " + dir.string() + ")";
                EXPECT_EQ(error.compare(0, start.size(), start), 0) << what << ": " << error;
                EXPECT_TRUE(error.size() > end.size() &&
                            error.compare(error.size() - end.size(), end.size(), end) == 0)
                    << what << ": " << error;
                EXPECT_EQ(error.find('\n'), std::string::npos) << what << ": " << error;
                if (std::string(s.kind) == "own-palette") {
                    EXPECT_NE(error.find("of brickd.pcx, whose palette the run uses"),
                              std::string::npos)
                        << what << ": " << error;
                }
                refused++;
            }
            fs::current_path(home);
            EXPECT_EQ(Listing(dir), before) << what << ": the folder changed";
        }
    }
    std::printf(
        "bad textures: %d refused, %d at the edges loaded, %d skipped (mode 000, as root)\n",
        refused, loaded, skipped);
}

}  // namespace

int main(int argc, char** argv) {
    // The textures are read by the program's own reader: no library to start.
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
