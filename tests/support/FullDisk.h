#pragma once
// A full disk for one scope: while a FullDisk lives, files this process writes cannot grow past
// `limit` bytes (0: not at all), and a write past it fails with EFBIG instead of raising SIGXFSZ.
//
//   {
//       FullDisk full;                      // or FullDisk full(std::filesystem::file_size(file));
//       EXPECT_FALSE(store.Save());
//   }                                       // the old limit and signal handler are back

#include <sys/resource.h>

#include <csignal>
#include <cstdint>

class FullDisk {
public:
    explicit FullDisk(std::uintmax_t limit = 0) {
        ::getrlimit(RLIMIT_FSIZE, &_old);
        _previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit full = _old;
        full.rlim_cur = static_cast<rlim_t>(limit);
        ::setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _previous);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit _old{};
    void (*_previous)(int) = nullptr;
};
