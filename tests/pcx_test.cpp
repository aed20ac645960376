// The program's own PCX reader and writer against the library's: every file
// the strict reader takes, the library's load_pcx reads to the same pixels
// and palette (so the native start-up may load with either), and the writer
// gives save_pcx's bytes exactly (so snapshots, maps and textures are the
// files they were). Runs in the build folder, beside the textures; needs the
// library but no display.
#include "files/files.h"
#include "platform/allegro/library.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kTextures[] = {"weirdo.pcx", "brick.pcx", "brickd.pcx"};

std::vector<uint8_t> ReadBytes(const fs::path& file) {
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;)
            bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

bool WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

class Pcx : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/pcx_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::system(("chmod -R u+rwx '" + dir_.string() + "'").c_str());
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

// When the strict reader takes the file, the library's loader must read it
// to the same picture and colours. Returns whether the reader took it.
bool TakenAlike(const fs::path& file) {
    Frame ours;
    Palette colours;
    std::string why;
    if (!ReadPcxFile(file.c_str(), &ours, &colours, &why)) return false;
    PALETTE pal;
    BITMAP* bmp = load_pcx(file.c_str(), pal);
    EXPECT_NE(bmp, nullptr) << file << ": the library's loader refuses it";
    if (bmp == nullptr) {
        FreeFrame(&ours);
        return true;
    }
    EXPECT_EQ(bitmap_color_depth(bmp), 8) << file;
    EXPECT_EQ(bmp->w, ours.w) << file;
    EXPECT_EQ(bmp->h, ours.h) << file;
    if (bmp->w == ours.w && bmp->h == ours.h) {
        int differing = 0;
        for (int y = 0; y < bmp->h; y++)
            for (int x = 0; x < bmp->w; x++)
                differing += bmp->line[y][x] != ours.line[y][x];
        EXPECT_EQ(differing, 0) << file << ": pixels differ";
    }
    FreeFrame(&ours);
    int entry = 0;  // the first that differs
    for (const Colour& c : colours.colours) {
        if (pal[entry].r != c.r || pal[entry].g != c.g || pal[entry].b != c.b) break;
        entry++;
    }
    EXPECT_EQ(entry, PAL_SIZE) << file << ": palette entry " << entry << " differs";
    destroy_bitmap(bmp);
    return true;
}

TEST_F(Pcx, ReaderTakesTheTexturesAsTheLibraryLoadsThem) {
    for (const char* name : kTextures)
        EXPECT_TRUE(TakenAlike(name)) << name;
}

// Every spoilt texture make_bad_texture.py makes, and the sizes at the edges
// of what is taken.
TEST_F(Pcx, ReaderTakesNoSpoiltTextureTheLibraryReadsOtherwise) {
    const std::string make = std::string(MAKE_BAD_TEXTURE) + " '" + fs::current_path().string() +
                             "' '" + dir_.string() + "' --all";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    int taken = 0, refused = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir_)) {
        if (!e.is_regular_file() || e.path().extension() != ".pcx") continue;
        if (access(e.path().c_str(), R_OK) != 0) continue;  // the mode 000 kind
        (TakenAlike(e.path()) ? taken : refused)++;
    }
    std::printf("spoilt texture folders: %d files taken, %d refused\n", taken, refused);
    // Every folder holds two good files; the edge sizes are taken too.
    EXPECT_GT(taken, 100);
    EXPECT_GE(refused, 40);
}

// One-byte changes through a good file, at every place around the end of the
// pixel data and at every few bytes elsewhere: a byte inserted, removed or
// overwritten. The loader takes the palette from the first byte 12 after the
// pixel data, so these find a file the reader takes with its palette
// anywhere but at the end.
TEST_F(Pcx, ReaderTakesNoOneByteMutantTheLibraryReadsOtherwise) {
    const std::vector<uint8_t> good = ReadBytes("brickd.pcx");
    ASSERT_GT(good.size(), 128u + 769u);
    const fs::path path = dir_ / "mutant.pcx";
    const size_t paletteAt = good.size() - 769;
    std::vector<std::vector<uint8_t>> mutants = {good};
    for (size_t at = 128; at < good.size(); at++) {
        if ((at + 64 < paletteAt || at > paletteAt + 64) && at % 7 != 0) continue;
        for (uint8_t b : {0x0C, 0xC1}) {
            std::vector<uint8_t> inserted = good, overwritten = good;
            inserted.insert(inserted.begin() + static_cast<long>(at), b);
            overwritten[at] = b;
            mutants.push_back(inserted);
            mutants.push_back(overwritten);
        }
        std::vector<uint8_t> removed = good;
        removed.erase(removed.begin() + static_cast<long>(at));
        mutants.push_back(removed);
    }
    int taken = 0, refused = 0;
    for (size_t m = 0; m < mutants.size(); m++) {
        ASSERT_TRUE(WriteBytes(path, mutants[m]));
        (TakenAlike(path) ? taken : refused)++;
        if (HasFailure()) FAIL() << "mutant " << m;
    }
    std::printf("%zu one-byte mutants: %d taken, %d refused\n", mutants.size(), taken, refused);
    EXPECT_GT(taken, 300);  // the overwritten palette entries and pixels at least
    EXPECT_GT(refused, 300);
}

// Headers the writer never makes but a texture may have: the picture not at
// the origin, and rows coded longer than the picture is wide.
TEST_F(Pcx, ReaderTakesOddHeadersAsTheLibraryDoes) {
    Frame picture;
    ASSERT_TRUE(NewFrame(&picture, 70, 64));
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 70; x++)
            picture.line[y][x] = static_cast<uint8_t>((y * 70 + x) * 37 % 251);
    Palette palette;
    for (int i = 0; i < 256; i++)
        palette.colours[i] = Colour{uint8_t(i % 64), uint8_t(i / 4), uint8_t(63 - i % 64)};
    const std::vector<uint8_t> wide = EncodePcx(picture, palette);
    FreeFrame(&picture);

    std::vector<uint8_t> shifted = wide;  // x from 10 to 79, y from 5 to 68
    shifted[4] = 10, shifted[6] = 5, shifted[8] = 79, shifted[10] = 68;
    std::vector<uint8_t> padded = wide;  // 66 pixels wide, rows of 70 bytes
    padded[8] = 65;
    for (const auto& [name, file] : {std::pair{"shifted", shifted}, std::pair{"padded", padded}}) {
        ASSERT_TRUE(WriteBytes(dir_ / name, file));
        EXPECT_TRUE(TakenAlike(dir_ / name)) << name;
    }
}

// A picture to write: its size and how its pixels are made.
struct Picture {
    const char* what;
    int width, height;
    int (*pixel)(int x, int y, std::mt19937* random);
};

const Picture kPictures[] = {
    {"one pixel", 1, 1, [](int, int, std::mt19937*) { return 0xC0; }},
    {"runs of every length to 130", 130, 130,
     [](int x, int y, std::mt19937*) { return x < y       ? 0xC5
                                              : x < 2 * y ? 7
                                                          : 0xFF; }},
    {"single high bytes", 65, 3, [](int x, int, std::mt19937*) { return x % 2 ? 0xC1 : 0xBF; }},
    {"odd width", 63, 2, [](int x, int y, std::mt19937*) { return (x / 3 + y) & 0xFF; }},
    {"noise", 800, 600, [](int, int, std::mt19937* r) { return int((*r)() & 0xFF); }},
    {"the program's frame", 800, 600,
     [](int x, int y, std::mt19937*) {
         return y < 300 ? (x % 97 < 20 && y > 200 ? 64 + x % 16 : 36) : 2;
     }},
    {"the map's size", 400, 600,
     [](int x, int y, std::mt19937* r) { return x == y || (*r)() % 50 == 0 ? 241 : 240; }},
};

TEST_F(Pcx, WriterGivesTheLibrarysBytes) {
    std::mt19937 random(20);
    PALETTE pal;
    Palette palette;
    for (int i = 0; i < 256; i++) {
        Colour& c = palette.colours[i];
        c = Colour{uint8_t(random() % 64), uint8_t(random() % 64), uint8_t(random() % 64)};
        pal[i] = RGB{c.r, c.g, c.b, 0};
    }
    palette.colours[0] = Colour{63, 0, 62};  // the ends of a channel's range
    pal[0] = RGB{63, 0, 62, 0};
    for (const Picture& p : kPictures) {
        BITMAP* bmp = create_bitmap(p.width, p.height);
        ASSERT_NE(bmp, nullptr);
        for (int y = 0; y < p.height; y++)
            for (int x = 0; x < p.width; x++)
                bmp->line[y][x] = static_cast<uint8_t>(p.pixel(x, y, &random));
        const fs::path theirs = dir_ / "theirs.pcx", ours = dir_ / "ours.pcx";
        ASSERT_EQ(save_pcx(theirs.c_str(), bmp, pal), 0);
        std::string why;
        EXPECT_TRUE(WritePcxFile(ours, FrameOf(bmp), palette, &why)) << why;
        const std::vector<uint8_t> expected = ReadBytes(theirs);
        EXPECT_EQ(EncodePcx(FrameOf(bmp), palette), expected) << p.what;
        EXPECT_EQ(ReadBytes(ours), expected) << p.what;
        destroy_bitmap(bmp);
    }
}

// make-textures writes through the program's writer: the files are the ones
// save_pcx writes for the same pictures.
TEST_F(Pcx, TexturesAreTheLibrarysBytes) {
    for (const char* name : kTextures) {
        PALETTE pal;
        BITMAP* bmp = load_pcx(name, pal);
        ASSERT_NE(bmp, nullptr) << name;
        const fs::path theirs = dir_ / name;
        ASSERT_EQ(save_pcx(theirs.c_str(), bmp, pal), 0);
        destroy_bitmap(bmp);
        EXPECT_EQ(ReadBytes(name), ReadBytes(theirs)) << name;
    }
}

struct BadTarget {
    const char* file;  // in the test's folder
    const char* reason;
};

TEST_F(Pcx, WriterRefusesWhatItCannotWrite) {
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    const BadTarget cases[] = {
        {".", "Is a directory"},
        {"fifo", "not a regular file"},
        {"nowhere/a.pcx", "No such file or directory"},
        {"/dev/full", "No space left on device"},
    };
    unsigned char row[64] = {};
    unsigned char* rows[1] = {row};
    const Palette palette = {};
    for (const BadTarget& c : cases) {
        const std::string file = c.file[0] == '/' ? c.file : (dir_ / c.file).string();
        std::string why;
        EXPECT_FALSE(WritePcxFile(file, Frame{64, 1, rows}, palette, &why)) << c.file;
        EXPECT_EQ(why, "cannot write \"" + file + "\": " + c.reason);
    }
}

// A file the reader cannot take says why in an image's words, the file
// unnamed: the caller names it.
TEST_F(Pcx, ReaderSaysWhyAFileCannotBeRead) {
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    std::ofstream((dir_ / "huge.pcx").string()).close();
    fs::resize_file(dir_ / "huge.pcx", (int64_t{64} << 20) + 1);
    const BadTarget cases[] = {
        {"missing.pcx", "file not found"},
        {".", "is a directory, not an image file"},
        {"fifo", "not a regular file"},
        {"huge.pcx", "too large for a texture image (64 MiB)"},
        {"huge.pcx/a.pcx", "Not a directory"},
    };
    for (const BadTarget& c : cases) {
        Frame image{};
        Palette palette;
        std::string why;
        EXPECT_FALSE(ReadPcxFile((dir_ / c.file).c_str(), &image, &palette, &why)) << c.file;
        EXPECT_EQ(why, c.reason);
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The library's reader and writer need it installed, but no display.
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(8);
    return RUN_ALL_TESTS();
}
