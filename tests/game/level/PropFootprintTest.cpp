// No prop of any shipped level can be walked into or stood on: every point of a solid prop's
// footprint, at the ground and at the prop's top, is off the navigation mesh baked for the
// level, thin fences included.

#include "LevelTestSupport.h"

#include "engine/nav/NavMesh.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/level/scenes/LevelScenes.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

using namespace Game::Level;

namespace {

class PropFootprintTest : public LevelTest::UnitFixture {};

// Whether the mesh has a polygon right at `point` (within a hair horizontally, any height the
// prop covers).
bool OnMesh(const Engine::Nav::NavMesh& mesh, const glm::vec3& point, float height) {
    const auto near = mesh.NearestPoint(point, {0.02f, height, 0.02f});
    return near && glm::distance(glm::vec2(near->x, near->z), glm::vec2(point.x, point.z)) < 0.01f;
}

// How far `point` is from a box's footprint, horizontally (0 inside it).
float FootprintDistance(const glm::vec3& point, const glm::vec3& centre, const glm::quat& rotation,
                        const glm::vec3& half) {
    const glm::vec3 local = glm::inverse(rotation) * (point - centre);
    return glm::length(glm::max(glm::abs(glm::vec2(local.x, local.z)) - glm::vec2(half.x, half.z), 0.0f));
}

// Walks from beside the box straight at its centre in the character's 0.1 m steps, sliding along
// the mesh as the walk does; returns the closest the walk got to the footprint, or a large value
// when the start is not on the mesh (another prop stands there).
float ClosestApproach(const Engine::Nav::NavMesh& mesh, const glm::vec3& centre, const glm::quat& rotation,
                      const glm::vec3& half, const glm::vec3& side) {
    const glm::vec3 ground(centre.x, 0.0f, centre.z);
    const auto start = mesh.NearestPoint(ground + rotation * side, {0.05f, 0.5f, 0.05f});
    if (!start) return 1e9f;
    glm::vec3 at = *start;
    float closest = FootprintDistance(at, centre, rotation, half);
    for (int step = 0; step < 80; ++step) {
        const glm::vec3 toward = ground - at;
        if (glm::length(toward) < 1e-3f) break;
        at = mesh.MoveAlongSurface(at, at + glm::normalize(toward) * 0.1f);
        closest = std::min(closest, FootprintDistance(at, centre, rotation, half));
    }
    return closest;
}

}  // namespace

TEST_F(PropFootprintTest, NoSolidPropOfAnyLevelHasMeshUnderOrOnIt) {
    for (const auto& level : Scenes::LoadLevelScenes()) {
        SCOPED_TRACE(level.Source);
        Engine::GameObject& root = Scenes::BuildLevelScene(level, {.UseNavCache = false});
        const Engine::Nav::NavMesh* mesh = Engine::Navigation::GetMesh();
        ASSERT_NE(mesh, nullptr);
        int props = 0;
        for (Engine::BoxCollider* box : root.GetComponentsInChildren<Engine::BoxCollider>()) {
            Engine::Transform& at = box->GetTransform();
            if (at.GetGameObject().GetName() == "GroundCollider") continue;
            ++props;
            const glm::quat rotation = at.GetRotation();
            const glm::vec3 centre = at.GetPosition() + rotation * box->GetCenter();
            const glm::vec3 half = box->GetSize() * 0.5f;
            // A grid over the box's footprint, edges included, fine enough for a 5 cm fence.
            constexpr int kSteps = 8;
            int hits = 0;
            for (int i = 0; i <= kSteps; ++i)
                for (int j = 0; j <= kSteps; ++j) {
                    const float u = -1.0f + 2.0f * static_cast<float>(i) / kSteps;
                    const float w = -1.0f + 2.0f * static_cast<float>(j) / kSteps;
                    const glm::vec3 p = centre + rotation * glm::vec3(u * half.x, 0.0f, w * half.z);
                    // From the ground up to above the prop's top.
                    const float top = centre.y + half.y;
                    if (OnMesh(*mesh, {p.x, top * 0.5f, p.z}, top * 0.5f + 0.5f)) ++hits;
                }
            EXPECT_EQ(hits, 0) << at.GetGameObject().GetName() << " at (" << centre.x << ", " << centre.z
                               << "), " << box->GetSize().x << " x " << box->GetSize().z
                               << ": mesh under or on its footprint";
        }
        EXPECT_GT(props, 0);
        Engine::DestroyImmediate(root);
    }
}

// Walking straight at a prop from each of its four sides stops short of it by about the
// character's radius (0.4 m, less up to 0.2 m where the mesh's outline cuts a corner).
TEST_F(PropFootprintTest, AWalkAtAnyPropStopsBeforeIt) {
    for (const auto& level : Scenes::LoadLevelScenes()) {
        SCOPED_TRACE(level.Source);
        Engine::GameObject& root = Scenes::BuildLevelScene(level, {.UseNavCache = false});
        const Engine::Nav::NavMesh* mesh = Engine::Navigation::GetMesh();
        ASSERT_NE(mesh, nullptr);
        int walks = 0;
        for (Engine::BoxCollider* box : root.GetComponentsInChildren<Engine::BoxCollider>()) {
            Engine::Transform& at = box->GetTransform();
            if (at.GetGameObject().GetName() == "GroundCollider") continue;
            const glm::quat rotation = at.GetRotation();
            const glm::vec3 centre = at.GetPosition() + rotation * box->GetCenter();
            const glm::vec3 half = box->GetSize() * 0.5f;
            const glm::vec3 sides[] = {
                {half.x + 1.2f, 0, 0}, {-half.x - 1.2f, 0, 0}, {0, 0, half.z + 1.2f}, {0, 0, -half.z - 1.2f}};
            for (const glm::vec3& side : sides) {
                const float closest = ClosestApproach(*mesh, centre, rotation, half, side);
                if (closest > 1e8f) continue;
                ++walks;
                EXPECT_GT(closest, 0.2f)
                    << at.GetGameObject().GetName() << " at (" << centre.x << ", " << centre.z
                    << ") reached from side (" << side.x << ", " << side.z << ")";
            }
        }
        EXPECT_GT(walks, 0);
        Engine::DestroyImmediate(root);
    }
}
