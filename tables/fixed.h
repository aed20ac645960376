// 16.16 fixed point: every position, distance, unit vector, trigonometric
// value and projected height of the core. The rounding and saturation below
// are the rules the tables, the walk and the motion were built on; nothing
// records an overflow, it only saturates.
#pragma once

#include <cstdint>

typedef int32_t fixed;

// To a double, exactly.
inline double fixtof(fixed x) { return static_cast<double>(x) / 65536.0; }

// To nearest, halves away from zero. Beyond +-32767.0 it saturates to
// +-0x7FFFFFFF (never -0x80000000). A value that is not a number gives
// -0x80000000, what the processor's conversion has always made of it.
inline fixed ftofix(double x) {
    if (x > 32767.0) return 0x7FFFFFFF;
    if (x < -32767.0) return -0x7FFFFFFF;
    if (x != x) return static_cast<fixed>(INT32_MIN);
    return static_cast<fixed>(x * 65536.0 + (x < 0 ? -0.5 : 0.5));
}

// The exact 64-bit product shifted right by 16, so it rounds toward minus
// infinity: fixmul(-a, b) may be one unit below -fixmul(a, b). A product
// beyond the range saturates to 0x7FFFFFFF above and -0x80000000 below.
inline fixed fixmul(fixed x, fixed y) {
    const int64_t product = static_cast<int64_t>(x) * y;
    if (product > 0x7FFFFFFF0000LL) return 0x7FFFFFFF;
    if (product < -0x7FFFFFFF0000LL) return static_cast<fixed>(INT32_MIN);
    return static_cast<fixed>(product >> 16);
}

// The quotient in double, then ftofix; by zero +-0x7FFFFFFF, by the sign of x
// (zero counts as positive).
inline fixed fixdiv(fixed x, fixed y) {
    if (y == 0) return x < 0 ? -0x7FFFFFFF : 0x7FFFFFFF;
    return ftofix(fixtof(x) / fixtof(y));
}
