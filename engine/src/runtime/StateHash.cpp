// The state hash: FNV-1a over the contributors' values.

#include "engine/runtime/StateHash.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Engine {

namespace {

// Folds values from registered callbacks into one 64-bit number. Contributors sit in one
// process-wide list in registration order; Compute walks it with a fresh hasher, and every Add
// overload ends in AddBytes. FNV-1a depends on order, so the same values added in another order,
// or contributors registered in another order, give a different hash.
struct Entry {
    int id;
    std::string name;
    StateHash::Contributor contributor;
};

// A function-local static is built on first use, so registration from another file's static
// initialiser already finds a list.
std::vector<Entry>& Contributors() {
    static std::vector<Entry> contributors;
    return contributors;
}

// Ids are not reused, so in Compute the id of a removed entry cannot match a later one.
int g_nextId = 1;

}  // namespace

void StateHasher::AddBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        _hash ^= bytes[i];
        _hash *= 0x100000001b3ull;
    }
}

void StateHasher::Add(std::uint64_t value) {
    // Byte by byte from the lowest, so the hash does not depend on the machine's byte order.
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    AddBytes(bytes, sizeof bytes);
}

// Hashes the bit pattern, not the numeric value: 0.0f and -0.0f compare equal but hash
// differently.
void StateHasher::Add(float value) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }

void StateHasher::Add(double value) { Add(std::bit_cast<std::uint64_t>(value)); }

void StateHasher::Add(glm::vec2 value) {
    Add(value.x);
    Add(value.y);
}

void StateHasher::Add(const glm::vec3& value) {
    Add(value.x);
    Add(value.y);
    Add(value.z);
}

void StateHasher::Add(const glm::quat& value) {
    Add(value.x);
    Add(value.y);
    Add(value.z);
    Add(value.w);
}

void StateHasher::Add(std::string_view text) {
    // The length goes first so that neighbouring strings keep their border: "ab", "c" and "a",
    // "bc" would otherwise feed the same bytes.
    Add(static_cast<std::uint64_t>(text.size()));
    AddBytes(text.data(), text.size());
}

namespace StateHash {

int AddContributor(std::string name, Contributor contributor) {
    const int id = g_nextId++;
    Contributors().push_back({id, std::move(name), std::move(contributor)});
    return id;
}

void RemoveContributor(int id) {
    std::erase_if(Contributors(), [id](const Entry& e) { return e.id == id; });
}

std::vector<std::string> ContributorNames() {
    std::vector<std::string> names;
    for (const Entry& e : Contributors()) names.push_back(e.name);
    return names;
}

std::uint64_t Compute() {
    StateHasher hasher;
    // By id: a contributor may remove itself or others while it runs; a removed one is skipped.
    std::vector<int> ids;
    // The ids are fixed here, so a contributor added during the run first counts in the next
    // Compute.
    for (const Entry& e : Contributors()) ids.push_back(e.id);
    for (int id : ids) {
        auto it = std::find_if(Contributors().begin(), Contributors().end(),
                               [id](const Entry& e) { return e.id == id; });
        if (it == Contributors().end()) continue;
        const Entry entry = *it;  // the list may change under the call
        hasher.Add(std::string_view(entry.name));
        if (entry.contributor) entry.contributor(hasher);
    }
    return hasher.Value();
}

std::string FormatLine(std::uint64_t hash) {
    // 16 hex digits, zero-padded, plus the terminator.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return std::string("state hash: ") + digits;
}

}  // namespace StateHash

}  // namespace Engine
