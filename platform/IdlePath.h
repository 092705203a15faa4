// IdlePath.h: VENNIK_IDLE_PATH marks a function that runs at every tick of
// the watcher while nothing happens.
//
// At rest a tick comes every 100 ms, and by then the other programs have
// pushed its memory out of the caches and the TLB: each page of code a tick
// touches costs a page walk and cache misses (about 0.4 us a page under Wine,
// measured with a poller calling functions on separate pages). Spread over the
// image as the linker lays out the object files, a tick touched 14 pages of
// our code against the bare poller's 2. The marked functions are kept next to
// each other instead, on a few pages.
//
// A PE image merges the sections ".text$<name>" into .text in the order of
// their names, so one name gathers the marked functions of every object file;
// on ELF the hot attribute gathers them in .text.hot.
//
// VENNIK_OFF_IDLE_PATH marks what such a function calls only when something
// happens (a change to take in, a window made or destroyed): kept out of line
// and away from the idle path, so that it does not spread the idle path over
// more pages.
#pragma once

#if defined(__GNUC__) && defined(_WIN32)
#define VENNIK_IDLE_PATH __attribute__((section(".text$idle"), hot))
#elif defined(__GNUC__)
#define VENNIK_IDLE_PATH __attribute__((hot))
#else
#define VENNIK_IDLE_PATH
#endif

#if defined(__GNUC__)
#define VENNIK_OFF_IDLE_PATH __attribute__((noinline, cold))
#else
#define VENNIK_OFF_IDLE_PATH
#endif
