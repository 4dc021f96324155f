// The instruction-set branches that this build compiles.
//
// Each branch written for an instruction set has a portable one beside it:
//
//   #if LORVANE_SSE2
//     ... sixteen bytes at a time ...
//   #endif
//     ... the rest, or all of it, one at a time ...
//
// The build option LORVANE_PORTABLE_CODE (the preset "portable", run by
// scripts/test.d/25-portable-code.sh) turns every such branch off, so that the tests run
// the portable ones on this machine too.
#pragma once

#if defined(__SSE2__) && !defined(LORVANE_PORTABLE_CODE)
#define LORVANE_SSE2 1
#else
#define LORVANE_SSE2 0
#endif

// An x86 processor, whose POPCNT instruction the build may choose at run time.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(LORVANE_PORTABLE_CODE)
#define LORVANE_X86 1
#else
#define LORVANE_X86 0
#endif
