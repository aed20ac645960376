// The library's header for the program's own files. The library defines
// fixed-point functions of the same names as the core's (tables/fixed.h);
// here its own are renamed out of the way, so the two can meet in one file
// and every computation keeps using the core's.
#pragma once

#include "frame/frame.h"
#include "tables/fixed.h"

#define ftofix library_ftofix
#define fixtof library_fixtof
#define fixmul library_fixmul
#define fixdiv library_fixdiv
#include <allegro.h>
#undef ftofix
#undef fixtof
#undef fixmul
#undef fixdiv

// A library bitmap's pixels as a frame, without a copy: its rows are the
// frame's rows. The bitmap must be a memory bitmap of 8 bits a pixel.
inline Frame FrameOf(BITMAP* bitmap) { return Frame{bitmap->w, bitmap->h, bitmap->line}; }
