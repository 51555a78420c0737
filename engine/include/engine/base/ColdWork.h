#pragma once
// Work done the first time something is used: a model file parsed, a mesh's buffers made, a
// texture uploaded, a shader program linked, a mesh's first draw, a pool's new copy, a ragdoll
// made, a sound decoded. Each is counted where it happens (an add, nothing more), so that a
// slow frame can say what it did for the first time, and a test can check that a warmed level
// does none of it once it runs.
//
//   Engine::ColdWork::Note(Engine::ColdWork::Kind::ShaderLinked);
//   ...
//   const Engine::ColdWork::Counts done = Engine::ColdWork::Take();   // since the last Take
//   if (done.Any()) Log::Info("first time: " + Engine::ColdWork::Describe(done));
//
// Main thread only.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::ColdWork {

enum class Kind {
    ModelParsed,      // a model file read and parsed
    MeshUploaded,     // a mesh's vertex and index buffers made
    TextureUploaded,  // a texture's pixels uploaded
    ShaderLinked,     // a shader program compiled and linked
    FirstDraw,        // a mesh drawn for the first time (the driver's first use of it)
    PoolGrown,        // a pool made a new copy of its prefab
    RagdollMade,      // a unit's ragdoll made
    SoundDecoded,     // a sound file decoded
    Count
};

// "model parsed", "mesh uploaded", ...
const char* KindName(Kind kind);

struct Counts {
    std::array<int, static_cast<std::size_t>(Kind::Count)> Of{};
    // The name given with the first of each kind (a model's or a mesh's), when one was.
    std::array<std::string, static_cast<std::size_t>(Kind::Count)> First;

    int operator[](Kind kind) const { return Of[static_cast<std::size_t>(kind)]; }
    bool Any() const;
};

void Note(Kind kind, std::string_view what = {});
// The counts since the last Take (or the start), which start again from nothing.
Counts Take();
// The counts as they stand, untouched.
Counts Peek();
// "2 x mesh uploaded (Crate), 1 x shader linked": each kind with a count and the first name
// given, "nothing" when none.
std::string Describe(const Counts& counts);

}  // namespace Engine::ColdWork
