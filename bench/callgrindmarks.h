#pragma once

// Callgrind's marks where valgrind's header is installed; otherwise they do nothing, and the
// harnesses leave the instruction counts out.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif
