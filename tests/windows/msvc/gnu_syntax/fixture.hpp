// Read by the check of GNU-only syntax: a macro of the project's own is
// reported where it is defined, once the MSVC build reads it.
#pragma once

#define FIXTURE_COLD __attribute__((cold))  // gnu-only
#define FIXTURE_SUM(a, b) ((a) + (b))
#if defined(__GNUC__)
#define FIXTURE_HOT __attribute__((hot))
#else
#define FIXTURE_HOT
#endif
