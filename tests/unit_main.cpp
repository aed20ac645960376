// Fills the tables as the program does, for a screen 800 x 600; no display
// is opened.
#include "render/render.h"
#include "tables/tables.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    AllocateTables();
    const int result = RUN_ALL_TESTS();
    FreeTables();
    return result;
}
