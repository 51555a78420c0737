#pragma once
// A clock of the calling thread's CPU time, for the figures that are CPU costs (a crowd's update,
// a physics step, a layout pass). On a machine shared with other work, a pinned benchmark still
// shares its core with whatever the scheduler puts there; wall time would count the time it
// stood preempted as its own, its CPU time does not. Every sample still counts (no best-of-N).
// Figures that include waiting for other threads (a software rasteriser's frame) use wall time.

#include <chrono>
#include <ctime>

namespace Bench {

struct ThreadCpuClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadCpuClock>;
    static constexpr bool is_steady = true;

    static time_point now() noexcept {
        timespec ts{};
#ifdef __EMSCRIPTEN__
        // A page or Node.js has no thread clock; the run is its one thread on a pinned core.
        clock_gettime(CLOCK_MONOTONIC, &ts);
#else
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
#endif
        return time_point(duration(static_cast<rep>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec));
    }
};

}  // namespace Bench
