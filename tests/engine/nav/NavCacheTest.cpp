// A navigation cache is a file anyone could have written: each crafted file below passes the
// checksum (it is recomputed after the change), and must still be refused, logged and baked
// anew, never handed to Detour or used for the agents.

#include "engine/nav/NavMesh.h"

#include "engine/base/Log.h"
#include "engine/nav/TestLevel.h"
#include "support/FullDisk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace Engine::Nav;

namespace {

// The file: magic, version, key, 12 settings floats, data size, the Detour tile, checksum.
constexpr std::size_t kSettingsAt = 16;
constexpr std::size_t kTileAt = 68;
// Within Detour's tile header (7th version).
constexpr std::size_t kPolyCount = 24, kVertCount = 28, kMaxLinkCount = 32, kDetailMeshCount = 36,
                      kDetailTriCount = 44, kOffMeshBase = 56, kBvNodeCount = 48, kWalkableRadius = 64,
                      kHeaderSize = 100;
constexpr std::size_t kPolySize = 32, kLinkSize = 12, kDetailSize = 12, kBvNodeSize = 16;

using Bytes = std::vector<unsigned char>;

template <class T>
T Read(const Bytes& b, std::size_t at) {
    T v;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}
template <class T>
void Write(Bytes& b, std::size_t at, T v) {
    std::memcpy(b.data() + at, &v, sizeof v);
}
int TileInt(const Bytes& b, std::size_t field) { return Read<int>(b, kTileAt + field); }
std::size_t Align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// Where each section of the tile starts in the file.
std::size_t PolysAt(const Bytes& b) { return kTileAt + kHeaderSize + Align4(12 * TileInt(b, kVertCount)); }
std::size_t DetailsAt(const Bytes& b) {
    return PolysAt(b) + kPolySize * TileInt(b, kPolyCount) + kLinkSize * TileInt(b, kMaxLinkCount);
}
std::size_t TrisAt(const Bytes& b) {
    const int detailVerts = TileInt(b, 40);
    return Align4(DetailsAt(b) + kDetailSize * TileInt(b, kPolyCount)) + 12 * detailVerts;
}
std::size_t BvAt(const Bytes& b) { return TrisAt(b) + 4 * TileInt(b, kDetailTriCount); }

// The polygon count and the two counts that follow it (detail meshes, first off-mesh polygon).
void AddPolygons(Bytes& b, int more) {
    for (const std::size_t field : {kPolyCount, kDetailMeshCount, kOffMeshBase})
        Write(b, kTileAt + field, TileInt(b, field) + more);
}

// As a forger would: the checksum made to match the change.
void Reseal(Bytes& b) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i + 8 < b.size(); ++i) hash = (hash ^ b[i]) * 1099511628211ull;
    Write(b, b.size() - 8, hash);
}

struct Craft {
    const char* name;
    void (*apply)(Bytes& b);
    const char* refused;  // part of the warning
};

const Craft kCrafts[] = {
    // Used as it stood, a NaN radius made every agent of the level lose its way.
    {"a NaN agent radius in the settings",
     [](Bytes& b) { Write(b, kSettingsAt, std::numeric_limits<float>::quiet_NaN()); }, "other settings"},
    {"a wider agent in the settings", [](Bytes& b) { Write(b, kSettingsAt, 0.9f); }, "other settings"},
    {"a NaN radius in the tile header",
     [](Bytes& b) { Write(b, kTileAt + kWalkableRadius, std::numeric_limits<float>::quiet_NaN()); },
     "an agent other than"},
    {"more polygons than the data holds", [](Bytes& b) { AddPolygons(b, 1); }, "do not add up"},
    // Three more polygons (and detail meshes), eleven fewer links: the same size, so only the
    // polygons' own indices can tell.
    {"counts moved between sections",
     [](Bytes& b) {
         AddPolygons(b, 3);
         Write(b, kTileAt + kMaxLinkCount, TileInt(b, kMaxLinkCount) - 11);
     },
     "polygon"},
    {"no links at all", [](Bytes& b) { Write(b, kTileAt + kMaxLinkCount, 0); }, "link count"},
    {"a polygon corner past the last vertex",
     [](Bytes& b) { Write<std::uint16_t>(b, PolysAt(b) + 4, 0xfff0); }, "vertex past the last"},
    {"a polygon of 200 corners", [](Bytes& b) { b[PolysAt(b) + 30] = 200; }, "corners"},
    {"a neighbour past the last polygon",
     [](Bytes& b) {
         Write<std::uint16_t>(b, PolysAt(b) + 16, static_cast<std::uint16_t>(TileInt(b, kPolyCount) + 9));
     },
     "neighbour past"},
    {"a detail triangle corner it lacks", [](Bytes& b) { b[TrisAt(b)] = 250; }, "detail triangle"},
    {"a tree node skipping past the tree",
     [](Bytes& b) { Write<int>(b, BvAt(b) + 12, -(TileInt(b, kBvNodeCount) + 5)); }, "skips past the tree"},
    {"a tree leaf past the last polygon",
     [](Bytes& b) { Write<int>(b, BvAt(b) + kBvNodeSize * (TileInt(b, kBvNodeCount) - 1) + 12, 1 << 20); },
     "polygon past the last"},
};

class NavCacheTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::remove_all(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Bakes once and returns the cache file's path.
    std::filesystem::path Baked() {
        EXPECT_FALSE(NavMesh::BakeCached(level, {}, folder).LoadedFromCache());
        return folder / ("navmesh-" + Hex(NavMesh::CacheKey(level, {})) + ".bin");
    }
    static std::string Hex(std::uint64_t key) {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(key));
        return text;
    }
    static Bytes ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    const NavGeometry level = Testing::LevelGeometry();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("navcache-crafted-" + std::to_string(::getpid()));
};

TEST_F(NavCacheTest, ACraftedFileIsRefusedLoggedOnceAndBakedAnew) {
    const std::filesystem::path file = Baked();
    const Bytes good = ReadFile(file);
    ASSERT_GT(good.size(), kTileAt + kHeaderSize);
    for (const Craft& craft : kCrafts) {
        SCOPED_TRACE(craft.name);
        Bytes bytes = good;
        craft.apply(bytes);
        Reseal(bytes);
        WriteFile(file, bytes);

        Engine::LogCapture log;
        const NavMesh mesh = NavMesh::BakeCached(level, {}, folder);
        EXPECT_FALSE(mesh.LoadedFromCache());
        EXPECT_EQ(mesh.Settings().AgentRadius, NavMeshSettings{}.AgentRadius);
        const auto warnings = log.Texts(Engine::LogLevel::Warning);
        if (warnings.size() != 1u) {
            ADD_FAILURE() << warnings.size() << " warnings";
            continue;
        }
        EXPECT_NE(warnings[0].find(craft.refused), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
        // The bake replaced the crafted file: the next load is the good one.
        EXPECT_EQ(ReadFile(file), good);
    }
}

// Every byte counts: a change in the header or settings that is not resealed is damage.
TEST_F(NavCacheTest, TheChecksumCoversTheHeaderAndSettings) {
    const std::filesystem::path file = Baked();
    for (const std::size_t at : {std::size_t{4}, kSettingsAt + 20, kTileAt - 4}) {
        Bytes bytes = ReadFile(file);
        const Bytes good = bytes;
        bytes[at] ^= 0x01;
        WriteFile(file, bytes);
        Engine::LogCapture log;
        EXPECT_FALSE(NavMesh::BakeCached(level, {}, folder).LoadedFromCache()) << "byte " << at;
        EXPECT_EQ(ReadFile(file), good);
    }
}

// The cache is written beside itself and renamed into place: a link in its place is replaced,
// its target untouched; no temporary file stays; a FIFO there neither blocks nor is used.
TEST_F(NavCacheTest, ALinkOrFifoInTheCachesPlaceIsReplacedNotFollowed) {
    const std::filesystem::path file = Baked();
    const std::filesystem::path target = folder / "precious.txt";
    WriteFile(target, Bytes{'k', 'e', 'e', 'p'});
    std::filesystem::remove(file);
    std::filesystem::create_symlink(target, file);
    {
        Engine::LogCapture log;
        EXPECT_FALSE(NavMesh::BakeCached(level, {}, folder).LoadedFromCache());
    }
    EXPECT_EQ(ReadFile(target), (Bytes{'k', 'e', 'e', 'p'}));
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_TRUE(NavMesh::BakeCached(level, {}, folder).LoadedFromCache());

    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    {
        Engine::LogCapture log;
        EXPECT_FALSE(NavMesh::BakeCached(level, {}, folder).LoadedFromCache());
        EXPECT_TRUE(log.Contains("not a regular file"));
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

// A disk that takes nothing more: the bake is used, the cache is not written, and no empty or
// half-written file is left to be read (and refused) at every later load.
TEST_F(NavCacheTest, AFullDiskLeavesNoCacheFileBehind) {
    bool loaded = true;
    {
        const FullDisk full;
        Engine::LogCapture log;
        loaded = NavMesh::BakeCached(level, {}, folder).LoadedFromCache();
        EXPECT_TRUE(log.Contains("Navigation cache not written"));
    }
    EXPECT_FALSE(loaded);
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "a file was left behind";
}

}  // namespace
