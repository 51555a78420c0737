// Units mirrored by a negative scale: drawn the right way out with back-face culling on, in
// their own instanced batch, and baked the right way out by static batching.

#include "GlTestContext.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModel.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/StaticBatching.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using namespace Engine;

constexpr int kSize = 96;

// A cube whose faces are told apart by colour: seen from the front and above, a correct cube
// shows red (its -Z face) and blue (its top); drawn inside out it shows its far faces instead.
MeshData ColouredCube() {
    MeshData cube = MeshBuilder::Box({1.6f, 1.6f, 1.6f}, glm::vec4(1));
    for (std::size_t i = 0; i < cube.Positions.size(); ++i) {
        const glm::vec3 n = cube.Normals[i];
        cube.Colors[i] = n.z < -0.5f   ? glm::vec4(1, 0, 0, 1)  // front
                         : n.z > 0.5f  ? glm::vec4(0, 1, 0, 1)  // back
                         : n.y > 0.5f  ? glm::vec4(0, 0, 1, 1)  // top
                         : n.y < -0.5f ? glm::vec4(1, 1, 0, 1)  // bottom
                         : n.x > 0.5f  ? glm::vec4(1, 0, 1, 1)  // +X side
                                       : glm::vec4(0, 1, 1, 1);  // -X side
    }
    return cube;
}

// Orthographic, from the front and a little above, so both halves of the target see the same
// projection of a cube (perspective would show each from its own side).
CameraView Looking(std::shared_ptr<RenderTexture> target) {
    CameraView view;
    view.Position = {0, 4, -10};
    view.Rotation = glm::mat4_cast(Rotation::LookRotation(glm::vec3(0, -4, 10)));
    view.Lens.Kind = ProjectionKind::Orthographic;
    view.Lens.OrthographicSize = 4.0f;  // 8 units across: x = -2 and +2 are the halves' centres
    view.Lens.Near = 0.1f;
    view.Lens.Far = 50.0f;
    view.ClearColor = {0, 0, 0, 1};
    view.Shadows = false;
    view.Target = std::move(target);
    return view;
}

glm::mat4 At(float x, glm::vec3 scale) {
    return glm::scale(glm::translate(glm::mat4(1), glm::vec3(x, 0, 0)), scale);
}

// The left half of the image (a cube at x = -2) against the right half (one at x = +2): same
// colour at every pixel, and a silhouette of a fair size. Returns the first difference.
std::string CompareHalves(const Image& image) {
    int covered = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize / 2; ++x) {
            const glm::u8vec4 a = image.At(x, y), b = image.At(x + kSize / 2, y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(a[c]) - int(b[c])) > 8)
                    return "pixels differ at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            covered += (a.r | a.g | a.b) > 32;
        }
    if (covered < 200) return "the cube covers only " + std::to_string(covered) + " pixels";
    return "";
}

struct Faces {
    int front = 0, top = 0, far = 0;  // far: the back or the bottom face
};

// The faces seen in the left half of the image.
Faces CountFaces(const Image& image) {
    Faces faces;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize / 2; ++x) {
            const glm::u8vec4 p = image.At(x, y);
            const bool r = p.r > 200, g = p.g > 200, b = p.b > 200;
            faces.front += r && !g && !b;
            faces.top += !r && !g && b;
            faces.far += (g && !r && !b) || (r && g && !b);
        }
    return faces;
}

std::shared_ptr<Material> VertexColoured() {
    auto m = Material::Create("faces", glm::vec4(1));
    m->Unlit = true;
    m->Fog = false;
    return m;
}

TEST_F(GlTest, AMirroredCubeShowsTheSameFacesAsAnUnmirroredOne) {
    // The right cube is the left one mirrored on X (the cube is symmetric on X, so the same
    // faces show), in different disguises.
    const glm::mat4 turned = glm::rotate(glm::mat4(1), glm::radians(180.0f), glm::vec3(0, 1, 0));
    struct Case {
        const char* name;
        glm::mat4 left, right;
        bool skinned;
    };
    const Case cases[] = {
        {"scaled -1 on X", At(-2, glm::vec3(1)), At(2, {-1, 1, 1}), false},
        {"scaled -1 on Z, turned half round", At(-2, glm::vec3(1)),
         At(2, glm::vec3(1)) * turned * At(0, {1, 1, -1}), false},
        {"both scaled -1 on X, one turned twice", At(-2, {-1, 1, 1}), At(2, {-1, 1, 1}) * turned * turned,
         false},
        {"skinned, scaled -1 on X", At(-2, glm::vec3(1)), At(2, {-1, 1, 1}), true},
    };
    Renderer& renderer = GetRenderer();
    auto target = std::make_shared<RenderTexture>(kSize, kSize, 24);
    auto material = VertexColoured();
    auto cube = Mesh::Create(ColouredCube(), "faces cube");
    MeshData skinnedData = ColouredCube();
    skinnedData.Joints.assign(skinnedData.Positions.size(), glm::u16vec4(0));
    skinnedData.Weights.assign(skinnedData.Positions.size(), glm::vec4(1, 0, 0, 0));
    auto skinnedCube = Mesh::Create(skinnedData, "skinned faces cube");
    const std::vector<glm::mat4> palette = {glm::mat4(1)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const glm::mat4& world : {c.left, c.right}) {
            if (c.skinned)
                renderer.DrawSkinnedMesh(*skinnedCube, *material, world, palette);
            else
                renderer.DrawMesh(*cube, *material, world);
        }
        renderer.AddCameraView(Looking(target));
        renderer.Render({64, 32});
        const Image image = target->ReadPixels();
        EXPECT_EQ(CompareHalves(image), "");
        // The near faces show (red front, blue top), the far ones do not: not inside out.
        const Faces left = CountFaces(image);
        EXPECT_GT(left.front, 300);
        EXPECT_GT(left.top, 100);
        EXPECT_EQ(left.far, 0);
    }
}

using MirrorBatchingTest = GlTest;

// A character model beside its mirror image: with even light (no sun, the same ambient from
// every side) the mirrored one must look like the unmirrored one flipped left to right. Drawn
// inside out it would show its back instead.
TEST_F(MirrorBatchingTest, AMirroredCharacterIsTheMirrorImageOfTheUnmirroredOne) {
    if (!std::filesystem::exists(Resources::ResolvePath("models/SurvivorMedic.glb")))
        GTEST_SKIP() << "the generated models are not built (artgen_models)";
    auto model = RenderModel::Get(Resources::ResolvePath("models/SurvivorMedic.glb").string());
    RenderSettings::Sun.Enabled = false;
    RenderSettings::AmbientSky = RenderSettings::AmbientGround = glm::vec3(1.0f);
    RenderSettings::FogEnabled = false;
    const Bounds& b = model->GetBounds();
    const glm::vec3 extent = b.Max - b.Min;
    const float half =
        std::max({extent.x, extent.y * 0.5f, extent.z}) * 0.75f;  // half the width each model gets
    for (float side : {-1.0f, 1.0f}) {
        GameObject& unit = model->Instantiate();
        // Each model's middle on the middle of its half of the picture.
        unit.GetTransform().SetPosition({side * half - b.Center().x * side, -b.Center().y, 0});
        unit.GetTransform().SetLocalScale({side, 1, 1});
    }
    constexpr int size = 128;
    auto target = std::make_shared<RenderTexture>(size, size, 24);
    CameraView view = Looking(target);
    view.Position = {0, 0, -10};
    view.Rotation = glm::mat4(1);
    view.Lens.OrthographicSize = half * 2.0f;  // square: 4 halves across
    GetRenderer().AddCameraView(view);
    GetRenderer().Render({64, 32});
    const Image image = target->ReadPixels();

    int covered = 0, differing = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size / 2; ++x) {
            const glm::u8vec4 a = image.At(x, y), m = image.At(size - 1 - x, y);
            const bool inA = (a.r | a.g | a.b) > 8, inM = (m.r | m.g | m.b) > 8;
            if (!inA && !inM) continue;
            ++covered;
            int worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a[c]) - int(m[c])));
            differing += inA != inM || worst > 40;
        }
    EXPECT_GT(covered, 400) << "the character fills a fair part of its half";
    // An edge may fall on either side of a pixel centre: a stray pixel, no more (drawn inside
    // out, the face alone is some 8% of the figure).
    EXPECT_LE(differing, covered / 100) << differing << " of " << covered << " pixels differ";
}

TEST_F(GlTest, MirroredInstancesAreOneMoreDrawWhateverTheirNumber) {
    Renderer& renderer = GetRenderer();
    auto target = std::make_shared<RenderTexture>(kSize, kSize, 24);
    auto material = VertexColoured();
    auto cube = Mesh::Create(ColouredCube(), "crowd cube");
    auto drawsFor = [&](int plain, int mirrored) {
        for (int i = 0; i < plain + mirrored; ++i) {
            const glm::vec3 scale = i < plain ? glm::vec3(0.2f) : glm::vec3(-0.2f, 0.2f, 0.2f);
            renderer.DrawMesh(*cube, *material, At(float(i % 8) * 0.4f - 1.6f, scale));
        }
        renderer.AddCameraView(Looking(target));
        renderer.Render({64, 32});
        return renderer.LastFrameStats().DrawCalls;
    };
    EXPECT_EQ(drawsFor(40, 0), 1u);
    EXPECT_EQ(drawsFor(0, 40), 1u);
    EXPECT_EQ(drawsFor(40, 40), 2u);
    EXPECT_EQ(drawsFor(1, 79), 2u);
}

TEST_F(MirrorBatchingTest, AStaticBatchKeepsAMirroredPropTheRightWayOut) {
    auto cube = Mesh::Create(ColouredCube(), "prop cube");
    auto material = VertexColoured();
    GameObject& yard = GameObject::Create("yard");
    for (auto [x, scale] : {std::pair{-2.0f, glm::vec3(1)}, {2.0f, glm::vec3(-1, 1, 1)}}) {
        GameObject& prop = GameObject::Create("prop", &yard.GetTransform());
        prop.GetTransform().SetLocalPosition({x, 0, 0});
        prop.GetTransform().SetLocalScale(scale);
        prop.AddComponent<MeshRenderer>(cube, material);
    }
    ASSERT_EQ(StaticBatching::Combine(yard), 2);
    auto target = std::make_shared<RenderTexture>(kSize, kSize, 24);
    GetRenderer().AddCameraView(Looking(target));
    GetRenderer().Render({64, 32});
    EXPECT_EQ(GetRenderer().LastFrameStats().DrawCalls, 1u);
    EXPECT_EQ(CompareHalves(target->ReadPixels()), "");
}

}  // namespace
