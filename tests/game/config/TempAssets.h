/*
 * Points the engine at a new randomly named folder on construction, fills it through Write, then
 * clears the root and deletes the folder on destruction; the previous root is not restored, so two
 * objects should not overlap.
 */
#pragma once
// A throw-away asset root for tests: files are written into a fresh folder that becomes the
// engine's asset root while the object lives.

#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

class TempAssets {
public:
    TempAssets() {
        std::random_device device;
        _root = std::filesystem::temp_directory_path() /
                ("brindlefort-config-" + std::to_string(device()) + "-" + std::to_string(device()));
        std::filesystem::create_directories(_root);
        Engine::Resources::SetAssetRoot(_root);
    }
    ~TempAssets() {
        Engine::Resources::SetAssetRoot({});
        // The error_code overload reports a failed delete without throwing, which from a
        // destructor would end the process.
        std::error_code error;
        std::filesystem::remove_all(_root, error);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    void Write(std::string_view relative, std::string_view text) const {
        const std::filesystem::path path = _root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream file(path, std::ios::binary);
        file << text;
        // A fatal assertion returns from Write only, so the calling test goes on.
        ASSERT_TRUE(file.good()) << path;
    }

    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};
