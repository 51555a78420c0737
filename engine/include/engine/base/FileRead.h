#pragma once
// Reading a file the game did not write itself (content, settings, scripts, tables) whole into
// memory. Only a regular file is read: a FIFO would block for ever (and take no signal), a
// device like /dev/zero never ends, a folder reads as nothing. Its size is checked against a cap
// that fits its purpose before a byte is read, and running out of memory while reading names
// the file.
//
//   const std::string text = Engine::Files::ReadAll(path, Engine::Files::kMaxContentBytes, "data asset");
//
// Throws Engine::Files::FileReadError: "<path>: the data asset is not a regular file (a FIFO)".

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine::Files {

class FileReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Caps by purpose: JSON content and tables, the player's input scripts, small settings files.
inline constexpr std::uintmax_t kMaxContentBytes = 16u << 20;
inline constexpr std::uintmax_t kMaxScriptBytes = 8u << 20;
inline constexpr std::uintmax_t kMaxSettingsBytes = 1u << 20;

// The whole file. `what` names it in messages ("input script"). Throws FileReadError when it
// does not exist, is not a regular file, is larger than maxBytes or cannot be read.
std::string ReadAll(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string_view what);

}  // namespace Engine::Files
