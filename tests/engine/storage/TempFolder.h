#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes away. For tests that write files.

#include <unistd.h>

#include <filesystem>
#include <string>

namespace StorageTest {

class TempFolder {
public:
    TempFolder() {
        static int counter = 0;
        _path = std::filesystem::temp_directory_path() /
                ("brindlefort-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

}  // namespace StorageTest
