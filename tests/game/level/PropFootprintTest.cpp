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

using namespace Game::Level;

namespace {

class PropFootprintTest : public LevelTest::UnitFixture {};

// Whether the mesh has a polygon right at `point` (within a hair horizontally, any height the
// prop covers).
bool OnMesh(const Engine::Nav::NavMesh& mesh, const glm::vec3& point, float height) {
    const auto near = mesh.NearestPoint(point, {0.02f, height, 0.02f});
    return near && glm::distance(glm::vec2(near->x, near->z), glm::vec2(point.x, point.z)) < 0.01f;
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
