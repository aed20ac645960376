// The core's fixed point against the library's own functions, bit for bit:
// every saturation boundary, zero and the smallest divisors, negative
// operands' rounding, and millions of random pairs.
#include "platform/allegro/library.h"
#include "tables/fixed.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

namespace {

// The library's functions write its error variable on saturation: it must
// be installed first, with no system driver, or they crash.
class FixedTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { install_allegro(SYSTEM_NONE, &errno, atexit); }
};

constexpr fixed kMax = 0x7FFFFFFF;
constexpr fixed kMin = INT32_MIN;

// Values near every boundary that matters: zero, one unit, one whole, the
// square root of the range (where products start to saturate) and the ends.
std::vector<fixed> EdgeValues() {
    std::vector<fixed> v;
    for (int64_t base : {0LL, 1LL, 0x8000LL, 0x10000LL, 0xB504LL, 0xB505LL, 0xB504F3LL, 0x1000000LL,
                         0x7FFF0000LL, 0x7FFFFFFFLL}) {
        for (int64_t d = -2; d <= 2; d++) {
            for (int64_t sign : {1LL, -1LL}) {
                const int64_t x = sign * base + d;
                if (x >= kMin && x <= kMax) v.push_back(static_cast<fixed>(x));
            }
        }
    }
    v.push_back(kMin);
    v.push_back(kMin + 1);
    return v;
}

TEST_F(FixedTest, MulAndDivAtEveryBoundaryPair) {
    const std::vector<fixed> edges = EdgeValues();
    for (fixed x : edges) {
        for (fixed y : edges) {
            ASSERT_EQ(fixmul(x, y), library_fixmul(x, y)) << x << " * " << y;
            ASSERT_EQ(fixdiv(x, y), library_fixdiv(x, y)) << x << " / " << y;
        }
    }
}

TEST_F(FixedTest, MulSaturatesExactlyPastTheRange) {
    // 0x7FFFFFFF0000 is the largest product kept; one more saturates.
    struct Case {
        fixed x, y, want;
    };
    const Case cases[] = {
        {0x7FFFFFFF, 0x10000, 0x7FFFFFFF},    // exactly the largest product
        {0x7FFFFFFF, 0x10001, 0x7FFFFFFF},    // beyond: saturated
        {-0x7FFFFFFF, 0x10000, -0x7FFFFFFF},  // exactly the lowest kept
        {-0x7FFFFFFF, 0x10001, kMin},         // beyond: -0x80000000
        {kMin, 0x10000, kMin},                // below the lowest kept
        {-1, 1, -1},                          // rounds toward minus infinity
        {1, 1, 0},
        {-3, 0x8000, -2},  // -1.5 units down to -2
        {3, 0x8000, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fixmul(c.x, c.y), c.want) << c.x << " * " << c.y;
        EXPECT_EQ(library_fixmul(c.x, c.y), c.want) << c.x << " * " << c.y;
    }
}

TEST_F(FixedTest, DivByZeroAndTheSmallestDivisors) {
    for (fixed x : EdgeValues()) {
        for (fixed y : {0, 1, -1, 2, -2, kMin, kMax}) {
            ASSERT_EQ(fixdiv(x, y), library_fixdiv(x, y)) << x << " / " << y;
        }
    }
    EXPECT_EQ(fixdiv(0, 0), 0x7FFFFFFF);
    EXPECT_EQ(fixdiv(-1, 0), -0x7FFFFFFF);
}

TEST_F(FixedTest, FromDoubleRoundsHalvesAwayFromZeroAndSaturates) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0,
                             -0.0,
                             0.5 / 65536,
                             -0.5 / 65536,
                             1.5 / 65536,
                             -1.5 / 65536,
                             0.49999 / 65536,
                             -0.49999 / 65536,
                             32767.0,
                             -32767.0,
                             std::nextafter(32767.0, 40000.0),
                             std::nextafter(-32767.0, -40000.0),
                             32767.99999,
                             -32767.99999,
                             32768.0,
                             -32768.0,
                             1e300,
                             -1e300,
                             inf,
                             -inf,
                             nan,
                             -nan};
    for (double d : values) {
        EXPECT_EQ(ftofix(d), library_ftofix(d)) << d;
    }
    EXPECT_EQ(ftofix(-32767.5), -0x7FFFFFFF);
}

TEST_F(FixedTest, ToDoubleIsExact) {
    for (fixed x : EdgeValues())
        EXPECT_EQ(fixtof(x), library_fixtof(x)) << x;
}

// Random pairs from three spreads: any 32-bit values, values of a few
// thousand units (the world's), and small ones where rounding shows.
TEST_F(FixedTest, MillionsOfRandomPairs) {
    std::mt19937_64 random(20);
    std::uniform_int_distribution<int64_t> any(kMin, kMax), world(-0x10000000LL, 0x10000000LL),
        small(-0x40000, 0x40000);
    std::uniform_real_distribution<double> real(-40000.0, 40000.0);
    for (int i = 0; i < 3000000; i++) {
        auto& spread = i % 3 == 0 ? any : i % 3 == 1 ? world : small;
        const fixed x = static_cast<fixed>(spread(random));
        const fixed y = static_cast<fixed>(spread(random));
        ASSERT_EQ(fixmul(x, y), library_fixmul(x, y)) << x << " * " << y;
        ASSERT_EQ(fixdiv(x, y), library_fixdiv(x, y)) << x << " / " << y;
        const double d = i % 2 ? real(random) : fixtof(x) * 1.0000001;
        ASSERT_EQ(ftofix(d), library_ftofix(d)) << d;
    }
}

}  // namespace
