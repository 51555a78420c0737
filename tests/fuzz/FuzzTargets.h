#pragma once
// The fuzz targets: one function per kind of file the game reads, each taking arbitrary bytes.
//
// A target returns normally when the input was refused the way the loader promises (its own
// error type, naming the file) or was read. Anything else is a finding: a crash, a sanitizer
// report, an exception of another type (it escapes, and terminates), or a hang.
//
// The same functions run in two places: under libFuzzer (the fuzz preset builds one
// executable per target, tests/fuzz/FuzzEntry.cpp), and in the ordinary test run, which
// replays every input kept in tests/fuzz/regressions/<target>/ (RegressionTest.cpp).

#include <cstddef>
#include <cstdint>
#include <span>

namespace Fuzz {

using TargetFunction = void (*)(std::span<const std::uint8_t> data);

struct Target {
    const char* name;  // also the folder of its corpus, dictionary and regressions
    TargetFunction run;
};

void GameConfig(std::span<const std::uint8_t> data);
void EnemyConfig(std::span<const std::uint8_t> data);
void Prefab(std::span<const std::uint8_t> data);
void Progress(std::span<const std::uint8_t> data);
void Locale(std::span<const std::uint8_t> data);
void Gltf(std::span<const std::uint8_t> data);
void Glb(std::span<const std::uint8_t> data);
void RichText(std::span<const std::uint8_t> data);
void Utf8(std::span<const std::uint8_t> data);
void CommandLine(std::span<const std::uint8_t> data);
void InputScript(std::span<const std::uint8_t> data);
void Store(std::span<const std::uint8_t> data);
void LevelScene(std::span<const std::uint8_t> data);
void NavMesh(std::span<const std::uint8_t> data);

// Every target, by name.
std::span<const Target> Targets();

// Once per process, before the first input: finds the asset root, quiets the console and makes
// a scratch folder. Safe to call again.
void Initialize();

}  // namespace Fuzz
