#pragma once
// Pins a benchmark to one core, so its figures do not depend on where the scheduler moves it: the
// last of the cores it may run on. `taskset -c N bench_x` therefore picks the core, and without
// it the run keeps off core 0, which takes most of the machine's interrupts.

#include <sched.h>

// Returns the core, or -1 when the process could not be pinned.
inline int PinToOneCore() {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return -1;
    int core = CPU_SETSIZE - 1;
    while (core > 0 && !CPU_ISSET(core, &allowed)) --core;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    return sched_setaffinity(0, sizeof(one), &one) == 0 ? core : -1;
}
