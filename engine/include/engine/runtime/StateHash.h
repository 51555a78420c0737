#pragma once
// One number for the state of a run, to tell whether two runs of the same build with the same
// seed and input ended in the same place (`--state-hash`, the determinism test). Each part of
// the state is a contributor that feeds its values, in a fixed order, into a StateHasher; the
// engine's parts (transforms, crowd, physics) are added by the app, the game adds its own.
//
//   int id = Engine::StateHash::AddContributor("score", [&](Engine::StateHasher& h) {
//       h.Add(model.Score);
//   });
//   std::uint64_t hash = Engine::StateHash::Compute();
//   Engine::StateHash::RemoveContributor(id);          // before `model` goes
//
// Floats are hashed by their bits: the test is for exact equality, so -0 and 0 differ, as do two
// NaNs of different payloads. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// 64-bit FNV-1a over the values fed in, in order.
class StateHasher {
public:
    void AddBytes(const void* data, std::size_t size);
    void Add(std::uint64_t value);
    void Add(std::int64_t value) { Add(static_cast<std::uint64_t>(value)); }
    void Add(int value) { Add(static_cast<std::int64_t>(value)); }
    void Add(bool value) { Add(static_cast<std::uint64_t>(value ? 1 : 0)); }
    void Add(float value);
    void Add(double value);
    void Add(glm::vec2 value);
    void Add(const glm::vec3& value);
    void Add(const glm::quat& value);
    // The length, then the bytes, so that ("ab", "c") and ("a", "bc") differ.
    void Add(std::string_view text);

    std::uint64_t Value() const { return _hash; }

private:
    std::uint64_t _hash = 0xcbf29ce484222325ull;
};

namespace StateHash {

using Contributor = std::function<void(StateHasher&)>;

// Contributors run in the order they were added; each is preceded in the hash by its name.
// Returns an id for RemoveContributor.
int AddContributor(std::string name, Contributor contributor);
void RemoveContributor(int id);
// Names of the contributors, in order.
std::vector<std::string> ContributorNames();

// Runs every contributor into a fresh hasher and returns its value.
std::uint64_t Compute();
// The line `--state-hash` prints: "state hash: " and 16 lower-case hex digits.
std::string FormatLine(std::uint64_t hash);

}  // namespace StateHash

}  // namespace Engine
