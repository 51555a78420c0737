// The first-use counters: one array, added to where the work happens, read by whoever watches.

#include "engine/base/ColdWork.h"

#include <algorithm>

namespace Engine::ColdWork {

namespace {
// Note adds to this, Take empties it and Peek only copies it; nothing here locks it.
Counts g_counts;
}  // namespace

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::ModelParsed:
            return "model parsed";
        case Kind::MeshUploaded:
            return "mesh uploaded";
        case Kind::TextureUploaded:
            return "texture uploaded";
        case Kind::ShaderLinked:
            return "shader linked";
        case Kind::FirstDraw:
            return "mesh drawn first";
        case Kind::PoolGrown:
            return "pool grown";
        case Kind::RagdollMade:
            return "ragdoll made";
        case Kind::SoundDecoded:
            return "sound decoded";
        case Kind::Count:
            break;
    }
    return "?";
}

bool Counts::Any() const {
    for (int count : Of)
        if (count) return true;
    return false;
}

void Note(Kind kind, std::string_view what) {
    // The kind is used as an index without a check, so Kind::Count must not be passed.
    const auto index = static_cast<std::size_t>(kind);
    // The old count is tested, so only the first note since the last Take stores its name: noting
    // "a" then "b" leaves a count of 2 and the name "a".
    if (!g_counts.Of[index]++) g_counts.First[index] = what;
}

Counts Take() {
    const Counts taken = g_counts;
    g_counts = {};
    return taken;
}

Counts Peek() { return g_counts; }

namespace {

// A model's or mesh's name without the folders of its file: "models/Crate.glb: Lid/0" reads
// "Crate.glb: Lid/0".
std::string_view Short(std::string_view name) {
    // Only the part before the colon is searched, so the slash in "Lid/0" is no folder: the colon
    // is at 16, the slash at 6, and the name is kept from 7. Without a colon, min turns npos into
    // the whole length.
    const std::size_t end = std::min(name.find(':'), name.size());
    const std::size_t slash = name.substr(0, end).rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

}  // namespace

std::string Describe(const Counts& counts) {
    std::string text;
    for (std::size_t i = 0; i < counts.Of.size(); ++i) {
        if (!counts.Of[i]) continue;
        if (!text.empty()) text += ", ";
        text += std::to_string(counts.Of[i]) + " x " + KindName(static_cast<Kind>(i));
        // Three textures, the first "tex/a.png", read "3 x texture uploaded (a.png, ...)".
        if (!counts.First[i].empty())
            text += " (" + std::string(Short(counts.First[i])) + (counts.Of[i] > 1 ? ", ...)" : ")");
    }
    return text.empty() ? "nothing" : text;
}

}  // namespace Engine::ColdWork
