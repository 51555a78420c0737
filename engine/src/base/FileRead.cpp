/*
 * Reads a whole regular file into a string, or throws a FileReadError that names the path and the
 * reason. The file is opened first, and its kind and size are then asked of the open descriptor,
 * so the checks and the read concern the same file. The size is checked against the caller's limit
 * before any memory is taken for the contents.
 */
#include "engine/base/FileRead.h"

#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine::Files {

namespace {

// Asked only once S_ISREG has failed, so the last return covers whatever kind is left.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string ReadAll(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string_view what) {
    const std::string name = path.string() + ": the " + std::string(what);
    // Non-blocking, so that opening a FIFO returns at once; what it is, is asked of the open file.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) throw FileReadError(name + " cannot be opened: " + std::strerror(errno));
    struct stat status {};
    if (::fstat(file.fd, &status) != 0)
        throw FileReadError(name + " cannot be read: " + std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        throw FileReadError(name + " is not a regular file (" + KindOf(status.st_mode) + ")");
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    // A file of exactly maxBytes passes.
    if (size > maxBytes)
        throw FileReadError(name + " is " + std::to_string(size) + " bytes, more than the " +
                            std::to_string(maxBytes) + " it may hold");
    std::string text;
    try {
        text.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        throw FileReadError(name + ": out of memory for its " + std::to_string(size) + " bytes");
    }
    std::size_t done = 0;
    while (done < text.size()) {
        // A read may give fewer bytes than asked for, so each goes on from done. Bytes appended
        // after fstat are not read.
        const ssize_t got = ::read(file.fd, text.data() + done, text.size() - done);
        // A signal cut the read short before any data came; try again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw FileReadError(name + " cannot be read: " + std::strerror(errno));
        if (got == 0) break;  // it shrank while we read: what is there is the file
        done += static_cast<std::size_t>(got);
    }
    // Cuts off the zeros that the first resize left behind if the file ended early.
    text.resize(done);
    return text;
}

}  // namespace Engine::Files
