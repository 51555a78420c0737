#include "engine/nav/NavMesh.h"

#include "engine/base/Log.h"
#include "engine/nav/TestLevel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

using namespace Engine::Nav;

TEST(NavMesh, BakesWalkableGroundAroundProps) {
    const NavMesh mesh = NavMesh::Bake(Testing::LevelGeometry(), {});
    EXPECT_GT(mesh.PolygonCount(), 4);
    // A point inside the wall snaps out of it, at least an agent radius away from its faces.
    auto nearest = mesh.NearestPoint({1.0f, 0.0f, 0.1f}, {2.0f, 2.0f, 2.0f});
    ASSERT_TRUE(nearest.has_value());
    EXPECT_FALSE(Testing::LevelProps()[0].Contains(*nearest, 0.35f)) << nearest->x << " " << nearest->z;
    EXPECT_NEAR(nearest->y, 0.0f, 0.15f);
    // Far off the level there is nothing.
    EXPECT_FALSE(mesh.NearestPoint({100.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}).has_value());
}

TEST(NavMesh, PathGoesAroundTheWallAndSlidingStopsAtIt) {
    const NavMesh mesh = NavMesh::Bake(Testing::LevelGeometry(), {});
    const auto path = mesh.FindPath({0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 3.0f});
    ASSERT_GE(path.size(), 3u) << "a straight line would cross the wall";
    EXPECT_NEAR(path.back().z, 3.0f, 0.1f);
    for (const glm::vec3& corner : path) EXPECT_FALSE(Testing::LevelProps()[0].Contains(corner, 0.3f));
    const glm::vec3 stopped = mesh.MoveAlongSurface({0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 3.0f});
    EXPECT_LT(stopped.z, -0.5f - 0.35f) << "slid into the wall";
    const glm::vec3 edge = mesh.MoveAlongSurface({0.0f, 0.0f, -15.0f}, {0.0f, 0.0f, -40.0f});
    EXPECT_GT(edge.z, -20.0f) << "slid off the level";
}

TEST(NavMesh, EmptyOrUnwalkableGeometryIsAnError) {
    EXPECT_THROW(NavMesh::Bake(NavGeometry{}, {}), std::invalid_argument);
    NavGeometry wall;  // a tall thin wall: nothing to stand on
    wall.AddBox({0, 5, 0}, {0.05f, 5.0f, 5.0f});
    EXPECT_THROW(NavMesh::Bake(wall, {}), std::runtime_error);
}

TEST(NavMesh, CacheIsKeyedByGeometryAndSettings) {
    Engine::LogCapture log;
    const auto folder = std::filesystem::temp_directory_path() / ("navcache-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const NavGeometry level = Testing::LevelGeometry();

    const NavMesh first = NavMesh::BakeCached(level, {}, folder);
    EXPECT_FALSE(first.LoadedFromCache());
    const NavMesh second = NavMesh::BakeCached(level, {}, folder);
    EXPECT_TRUE(second.LoadedFromCache());
    EXPECT_EQ(second.PolygonCount(), first.PolygonCount());
    EXPECT_TRUE(second.NearestPoint({5, 0, 5}, {1, 1, 1}).has_value());

    NavGeometry moved = level;
    moved.AddBox({-15.0f, 0.5f, 15.0f}, {0.5f, 0.5f, 0.5f});
    EXPECT_NE(NavMesh::CacheKey(moved, {}), first.Key());
    EXPECT_FALSE(NavMesh::BakeCached(moved, {}, folder).LoadedFromCache());
    NavMeshSettings wider;
    wider.AgentRadius = 0.6f;
    EXPECT_NE(NavMesh::CacheKey(level, wider), first.Key());

    std::filesystem::remove_all(folder);
}

// A damaged cache file is not trusted: the mesh is baked anew, with a warning. Bytes changed
// inside the tile data keep the file's size and header; Detour would read them as offsets.
TEST(NavMesh, ADamagedCacheFileIsBakedAnew) {
    const NavGeometry level = Testing::LevelGeometry();
    const auto folder = std::filesystem::temp_directory_path() / ("navdamage-" + std::to_string(::getpid()));
    struct Damage {
        const char* name;
        void (*apply)(std::string& bytes);
    };
    const Damage damages[] = {
        {"garbage", [](std::string& bytes) { bytes = "BFNM garbage"; }},
        {"truncated", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }},
        {"tile bytes changed",
         [](std::string& bytes) {
             for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 4; ++i) bytes[i] = '\xff';
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        Engine::LogCapture log;
        std::filesystem::remove_all(folder);
        ASSERT_FALSE(NavMesh::BakeCached(level, {}, folder).LoadedFromCache());
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::string bytes;
            {
                std::ifstream in(entry.path(), std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(in), {});
            }
            damage.apply(bytes);
            std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << bytes;
        }
        const NavMesh again = NavMesh::BakeCached(level, {}, folder);
        EXPECT_FALSE(again.LoadedFromCache());
        EXPECT_TRUE(again.NearestPoint({5, 0, 5}, {1, 1, 1}).has_value());
        EXPECT_TRUE(log.Contains("Navigation cache ignored"));
        EXPECT_TRUE(NavMesh::BakeCached(level, {}, folder).LoadedFromCache())
            << "the fresh bake is cached again";
    }
    std::filesystem::remove_all(folder);
}

// Recast exhausts memory on a zero detail sample distance; the bake clamps it to a cell.
TEST(NavMesh, ZeroDetailSampleDistanceStillBakes) {
    NavMeshSettings settings;
    settings.DetailSampleDistance = 0.0f;
    EXPECT_GT(NavMesh::Bake(Testing::LevelGeometry(), settings).PolygonCount(), 4);
}

// A box's wide top is ground an agent could be put on; the same box as an obstacle is not, and
// the two bakes are told apart by the cache.
TEST(NavMesh, AnObstacleTopIsNeverGround) {
    struct Case {
        bool obstacle;
        bool roofOnMesh;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.obstacle ? "obstacle" : "box");
        NavGeometry level;
        level.AddGround({-10.0f, -10.0f}, {10.0f, 10.0f});
        // A car: 2 x 4.4 m, 1.5 m high, turned, far too high to step onto.
        const glm::quat turned = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0));
        if (c.obstacle)
            level.AddObstacle({3.0f, 0.75f, 2.0f}, {1.0f, 0.75f, 2.2f}, turned);
        else
            level.AddBox({3.0f, 0.75f, 2.0f}, {1.0f, 0.75f, 2.2f}, turned);
        const NavMesh mesh = NavMesh::Bake(level, {});
        const auto roof = mesh.NearestPoint({3.0f, 1.5f, 2.0f}, {0.05f, 0.3f, 0.05f});
        EXPECT_EQ(roof.has_value(), c.roofOnMesh);
        EXPECT_TRUE(mesh.NearestPoint({-5.0f, 0.0f, -5.0f}, {0.05f, 0.3f, 0.05f}).has_value());
    }
    NavGeometry box, obstacle;
    box.AddBox({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    obstacle.AddObstacle({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    EXPECT_NE(NavMesh::CacheKey(box, {}), NavMesh::CacheKey(obstacle, {}));
}
