// The renderer on a real (offscreen) GL context: render textures, screenshots, depth, draw-call
// batching and per-instance bone palettes.

#include "GlTestContext.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderError.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"

#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <unistd.h>

namespace {

using namespace Engine;

CameraView FrontCamera(glm::vec4 clear) {
    CameraView view;
    // Rotation and Target stay at their defaults: the view looks along +Z at the origin, and draws
    // to the screen unless the test sets a target.
    view.Position = {0, 0, -10};
    view.Lens.FieldOfView = 60.0f;
    view.Lens.Near = 0.1f;
    view.Lens.Far = 100.0f;
    view.ClearColor = clear;
    return view;
}

std::shared_ptr<Material> Unlit(glm::vec4 color) {
    auto m = Material::Create("unlit", color);
    // Without lighting and fog a pixel shows the material's own colour, so tests can compare it
    // with fixed values.
    m->Unlit = true;
    m->Fog = false;
    return m;
}

// Channel values within one step of quantisation (the shaders' gamma makes 1.0 and 0.0 exact).
::testing::AssertionResult Near(glm::u8vec4 actual, glm::u8vec4 expected, int tolerance = 2) {
    // Only red, green and blue are compared; a difference in alpha passes unnoticed.
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(actual[i]) - int(expected[i])) > tolerance)
            return ::testing::AssertionFailure() << "pixel (" << int(actual.r) << ", " << int(actual.g)
                                                 << ", " << int(actual.b) << ") expected (" << int(expected.r)
                                                 << ", " << int(expected.g) << ", " << int(expected.b) << ")";
    return ::testing::AssertionSuccess();
}

std::filesystem::path TempFile(const char* name) {
    // The process id keeps test processes running side by side from writing the same file. The
    // caller removes the file.
    return std::filesystem::temp_directory_path() /
           ("brindlefort-render-" + std::to_string(::getpid()) + "-" + name);
}

TEST_F(GlTest, RenderTextureHasColourAndTheAskedDepth) {
    RenderTexture with(320, 180, 24);
    EXPECT_EQ(with.Width(), 320);
    EXPECT_EQ(with.Height(), 180);
    // The driver may give a deeper buffer than asked for, so the check is a minimum; a depth of 0
    // must give none at all.
    EXPECT_GE(with.DepthBits(), 24);
    ASSERT_TRUE(with.ColorTexture());
    EXPECT_EQ(with.ColorTexture()->Width(), 320);
    RenderTexture without(16, 16, 0);
    EXPECT_EQ(without.DepthBits(), 0);
    EXPECT_THROW(RenderTexture(16, 16, 12), RenderError);
    EXPECT_THROW(RenderTexture(0, 16, 24), RenderError);
}

TEST_F(GlTest, ScreenshotOfAClearedFrameIsThatColourAtTheScreenSize) {
    Renderer& renderer = GetRenderer();
    renderer.AddCameraView(FrontCamera({1.0f, 0.5f, 0.0f, 1.0f}));
    auto file = TempFile("clear.png");
    // Frames are numbered from the count before rendering, so FramesRendered() names the frame
    // that the next Render draws.
    renderer.ScheduleScreenshot(file, renderer.FramesRendered());
    renderer.Render({64, 32});
    EXPECT_FALSE(renderer.ScreenshotPending());
    EXPECT_EQ(renderer.LastScreenshotError(), "");
    Image image = Image::LoadPng(file);
    std::filesystem::remove(file);
    EXPECT_EQ(image.Width, 64);
    EXPECT_EQ(image.Height, 32);
    // The four corners and the middle show that the clear covers the whole 64 x 32 image; 0.5 is
    // stored as 128, with no gamma applied to it.
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 31}, {63, 31}, {32, 16}})
        EXPECT_TRUE(Near(image.At(x, y), {255, 128, 0, 255})) << "at " << x << ", " << y;
}

TEST_F(GlTest, ScreenshotThatCannotBeWrittenIsReportedNotThrown) {
    Renderer& renderer = GetRenderer();
    renderer.AddCameraView(FrontCamera(glm::vec4(0, 0, 0, 1)));
    // A regular file stands where the screenshot's folder should be, so writing below it fails
    // whatever rights the process has.
    auto blocker = TempFile("blocker");
    { std::ofstream(blocker) << "a file where a folder should be"; }
    // The renderer is shared by the tests, so frame 0 may be long past; the request still has to
    // be served by the next Render.
    renderer.ScheduleScreenshot(blocker / "shot.png", 0);
    renderer.Render({64, 32});
    std::filesystem::remove(blocker);
    EXPECT_NE(renderer.LastScreenshotError().find("shot.png"), std::string::npos)
        << renderer.LastScreenshotError();
    // A failed screenshot is dropped, not kept for another try on the following frame.
    EXPECT_FALSE(renderer.ScreenshotPending());
}

TEST_F(GlTest, NearerSurfaceHidesFartherOneInARenderTexture) {
    Renderer& renderer = GetRenderer();
    auto target = std::make_shared<RenderTexture>(64, 64, 24);
    auto box = Mesh::Create(MeshBuilder::Box({2, 2, 2}, glm::vec4(1)), "box");
    auto red = Unlit({1, 0, 0, 1}), green = Unlit({0, 1, 0, 1});
    // Drawn far-to-near and near-to-far: only the depth buffer decides.
    renderer.DrawMesh(*box, *green, glm::translate(glm::mat4(1), glm::vec3(0, 0, -2)));
    // Seen from z = -10 the green box is the nearer one. Red also covers the middle and is
    // submitted later, so it would overwrite green if submission order decided.
    renderer.DrawMesh(*box, *red, glm::translate(glm::mat4(1), glm::vec3(0.5f, 0, 3)));
    CameraView view = FrontCamera({0, 0, 1, 1});
    view.Target = target;
    renderer.AddCameraView(view);
    renderer.Render({64, 32});
    Image image = target->ReadPixels();
    EXPECT_TRUE(Near(image.At(32, 32), {0, 255, 0, 255}));
    // At the near face of the green box the view reaches about 4 units to each side and the box
    // only 1, so the corner keeps the clear colour.
    EXPECT_TRUE(Near(image.At(1, 1), {0, 0, 255, 255}));
}

TEST_F(GlTest, CameraPassesRunOncePerCameraInItsTargetAndAFailingOneIsSkipped) {
    Renderer& renderer = GetRenderer();
    auto target = std::make_shared<RenderTexture>(32, 16, 24);
    struct Seen {
        std::uint32_t mask;
        glm::ivec2 size;
        std::int64_t frame;
    };
    // Both recording passes hold a reference to this local vector, so they must be removed from
    // the shared renderer before the test returns.
    std::vector<Seen> seen;
    // This pass throws for every camera; the exception must neither leave Render nor keep the
    // recording pass from running.
    const int failing = renderer.AddCameraPass(
        "failing", [](const CameraPassContext&) { throw std::runtime_error("out of bars"); });
    const int recording = renderer.AddCameraPass("recording", [&](const CameraPassContext& c) {
        seen.push_back({c.Camera.CullingMask, c.TargetSize, c.Frame});
    });
    // The same name again replaces the pass: still one recording per camera.
    EXPECT_EQ(renderer.AddCameraPass("recording",
                                     [&](const CameraPassContext& c) {
                                         // The body equals that of the pass it replaces, so if
                                         // both stayed registered there would be four records for
                                         // two cameras, not two.
                                         seen.push_back({c.Camera.CullingMask, c.TargetSize, c.Frame});
                                     }),
              recording);
    CameraView screen = FrontCamera({0, 0, 0, 1}), preview = FrontCamera({0, 0, 0, 1});
    screen.CullingMask = 0x1;
    preview.CullingMask = 0x100;
    preview.Target = target;
    // The screen camera is added first on purpose: the order checked below comes from the
    // renderer, not from the order of these calls.
    renderer.AddCameraView(screen);
    renderer.AddCameraView(preview);
    // Read before Render, which advances the count; afterwards it would name the next frame.
    const std::int64_t frame = renderer.FramesRendered();
    EXPECT_NO_THROW(renderer.Render({64, 32}));
    renderer.RemoveCameraPass(failing);
    renderer.RemoveCameraPass(recording);
    ASSERT_EQ(seen.size(), 2u) << "once per camera, the failing pass notwithstanding";
    // Render-texture cameras first; both in the same frame; the target's own size.
    EXPECT_EQ(seen[0].mask, 0x100u);
    EXPECT_EQ(seen[0].size, glm::ivec2(32, 16));
    EXPECT_EQ(seen[1].mask, 0x1u);
    EXPECT_EQ(seen[1].size, glm::ivec2(64, 32));
    for (const Seen& s : seen) EXPECT_EQ(s.frame, frame);
    // Views last for one Render, so the camera is added again; without it the unchanged count
    // would prove nothing about the removed passes.
    renderer.AddCameraView(screen);
    renderer.Render({64, 32});
    EXPECT_EQ(seen.size(), 2u) << "removed passes run no more";
}

TEST_F(GlTest, InstancesOfOneMeshAndMaterialAreOneDrawWhateverTheirNumber) {
    Renderer& renderer = GetRenderer();
    auto box = Mesh::Create(MeshBuilder::Box({0.2f, 0.2f, 0.2f}, glm::vec4(1)), "small box");
    auto a = Material::Create("a", {0.8f, 0.5f, 0.3f, 1}), b = Material::Create("b", {0.3f, 0.5f, 0.8f, 1});
    // Queues the instances, renders one frame and returns its statistics. Draws and views are used
    // up by Render, so each call counts only its own.
    auto countFor = [&](int instances, bool twoMaterials) {
        for (int i = 0; i < instances; ++i) {
            glm::mat4 world =
                glm::translate(glm::mat4(1), glm::vec3(float(i % 10) - 5, float(i / 10) * 0.3f - 2, 0));
            // With two materials the instances alternate between them, so getting two draws below
            // requires grouping by material and not just merging neighbours in the queue.
            renderer.DrawMesh(*box, (twoMaterials && i % 2) ? *b : *a, world);
        }
        CameraView view = FrontCamera({0, 0, 0, 1});
        // These materials are lit, and a shadow pass would add draw calls of its own to the count.
        view.Shadows = false;
        renderer.AddCameraView(view);
        renderer.Render({64, 32});
        return renderer.LastFrameStats();
    };
    EXPECT_EQ(countFor(1, false).DrawCalls, 1u);
    Gl::DrawStats many = countFor(200, false);
    EXPECT_EQ(many.DrawCalls, 1u);
    EXPECT_GT(many.Instances, 20u);  // culled to what the camera sees, but many
    EXPECT_EQ(countFor(200, true).DrawCalls, 2u);
}

// A two-joint strip: the left half follows joint 0, the right half joint 1.
MeshData SkinnedStrip() {
    MeshData strip;
    MeshBuilder::AddBox(strip, {1, 1, 0.2f}, glm::vec4(1),
                        glm::translate(glm::mat4(1), glm::vec3(-0.5f, 0, 0)));
    // Taken between the two AddBox calls, since the second appends to the same arrays: vertices
    // below this count belong to the left box, the rest to the right.
    std::size_t leftVertices = strip.Positions.size();
    MeshBuilder::AddBox(strip, {1, 1, 0.2f}, glm::vec4(1),
                        glm::translate(glm::mat4(1), glm::vec3(0.5f, 0, 0)));
    for (std::size_t i = 0; i < strip.Positions.size(); ++i) {
        // Each vertex names one joint in the first slot with the full weight, so a half follows
        // its joint without blending.
        strip.Joints.push_back(glm::u16vec4(i < leftVertices ? 0 : 1, 0, 0, 0));
        strip.Weights.push_back(glm::vec4(1, 0, 0, 0));
    }
    return strip;
}

TEST_F(GlTest, EverySkinnedInstanceUsesItsOwnPalette) {
    Renderer& renderer = GetRenderer();
    auto target = std::make_shared<RenderTexture>(64, 64, 24);
    auto strip = Mesh::Create(SkinnedStrip(), "strip");
    ASSERT_TRUE(strip->IsSkinned());
    ASSERT_EQ(strip->JointsUsed(), 2);
    auto white = Unlit(glm::vec4(1));
    // Instance A keeps its right half in place and drops the left half out of view; instance B,
    // at the same spot, does the opposite. Together they cover the strip, each half once.
    glm::mat4 away = glm::translate(glm::mat4(1), glm::vec3(0, 50, 0));
    // A palette is indexed by joint: entry 0 moves the left half and entry 1 the right. Moving a
    // half up by 50 takes it out of the picture.
    std::vector<glm::mat4> paletteA = {away, glm::mat4(1)};
    std::vector<glm::mat4> paletteB = {glm::mat4(1), away};
    // The instances differ in tint and palette but share mesh and material, so they still fit in
    // one draw; the tint tells whose half is seen.
    renderer.DrawSkinnedMesh(*strip, *white, glm::mat4(1), paletteA, {1, 0, 0, 1});
    renderer.DrawSkinnedMesh(*strip, *white, glm::mat4(1), paletteB, {0, 1, 0, 1});
    CameraView view = FrontCamera({0, 0, 0, 1});
    // From 4 units away the target spans about 2.3 units to each side, so pixels 20 and 44 fall
    // near x = -0.8 and +0.9, one inside each half of the strip.
    view.Position = {0, 0, -4};
    view.Target = target;
    renderer.AddCameraView(view);
    renderer.Render({64, 32});
    EXPECT_EQ(renderer.LastFrameStats().DrawCalls, 2u);  // shadow pass + one instanced draw
    Image image = target->ReadPixels();
    // Left of centre: B's left half (green); right of centre: A's right half (red).
    EXPECT_TRUE(Near(image.At(20, 32), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(image.At(44, 32), {255, 0, 0, 255}));
}

// Joints and weights for every vertex of a mesh.
MeshData Skinned(MeshData mesh, glm::u16vec4 joints, glm::vec4 weights) {
    // One entry per vertex, replacing what was there. The mesh is taken by value, so the caller's
    // own stays unskinned and can be used again.
    mesh.Joints.assign(mesh.Positions.size(), joints);
    mesh.Weights.assign(mesh.Positions.size(), weights);
    return mesh;
}

TEST_F(GlTest, SkinnedMeshesOnOneJointPerVertexAreRigidAndCastABoxPerJoint) {
    struct Case {
        const char* name;
        MeshData data;
        bool rigid;
        // A box is 12 triangles of 3 indices, so a strip on two joints needs 72. Joints without
        // weight get no box, which is why the third-slot case, with its weight on joint 1 alone,
        // expects 36.
        std::uint32_t proxyIndices;  // 36 per box
    };
    MeshData box = MeshBuilder::Box({1, 1, 1}, glm::vec4(1));
    MeshData blended = Skinned(box, {0, 1, 0, 0}, {1, 0, 0, 0});
    // A single blended vertex is enough to make the whole mesh not rigid. Its tie of 0.5 to 0.5
    // counts for joint 0, where the other vertices are, so joint 1 gets no box.
    blended.Weights[0] = {0.5f, 0.5f, 0, 0};
    const Case cases[] = {
        {"one joint", Skinned(box, {0, 0, 0, 0}, {1, 0, 0, 0}), true, 36},
        {"two joints, one per half", SkinnedStrip(), true, 72},
        {"the one weight in the third slot", Skinned(box, {0, 0, 1, 0}, {0, 0, 1, 0}), true, 36},
        {"one vertex shared by two joints (its heavier one casts it)", blended, false, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = Mesh::Create(c.data, c.name);
        EXPECT_EQ(mesh->IsRigid(), c.rigid);
        ASSERT_TRUE(mesh->HasShadowProxy());
        EXPECT_EQ(mesh->ShadowProxyIndexCount(), c.proxyIndices);
    }
    // The plain box has no joints, so there is nothing to build joint boxes from.
    EXPECT_FALSE(Mesh::Create(box, "static")->HasShadowProxy());
}

TEST_F(GlTest, ASkinnedPillarShadowsTheGroundByItsTrianglesOrItsJointBoxesInAFittedMap) {
    struct Case {
        const char* name;
        bool proxy;
        glm::vec2 heights;  // where shadows are received; the pillar's top is above the second
    };
    // Limits of a million units either way amount to no limit. The last range holds the ground at
    // y = 0 but ends at 1, well below the pillar's top at 6, so a caster reaching above the
    // receivers must still shadow them.
    const Case cases[] = {{"own triangles, whole view", false, {-1e6f, 1e6f}},
                          {"joint boxes, whole view", true, {-1e6f, 1e6f}},
                          {"joint boxes, map fitted to the ground", true, {-0.5f, 1.0f}}};
    Renderer& renderer = GetRenderer();
    auto target = std::make_shared<RenderTexture>(64, 64, 24);
    auto ground = Mesh::Create(MeshBuilder::Plane({40, 40}, glm::vec4(1)), "ground");
    // All vertices hang on joint 0 and the palette holds only the identity, so skinning leaves the
    // shape unchanged and the cases differ only in how the shadow is made.
    auto pillar = Mesh::Create(Skinned(MeshBuilder::Box({1, 6, 1}, glm::vec4(1)), {0, 0, 0, 0}, {1, 0, 0, 0}),
                               "skinned pillar");
    const std::vector<glm::mat4> palette = {glm::mat4(1)};
    // As in the test above: x = -3 is pixel 24 (open ground), x = +3 is pixel 40 (shadow).
    CameraView view = FrontCamera({0, 0, 0, 1});
    view.Position = {0, 20, 0};
    // A quarter turn about X points the view from +Z to straight down and leaves +X on the right
    // of the image.
    view.Rotation = glm::rotate(glm::mat4(1), glm::radians(90.0f), glm::vec3(1, 0, 0));
    view.Target = target;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderSettings::Sun.Direction = {1, -1, 0};
        RenderSettings::Sun.ShadowStrength = 1.0f;
        // Sun and receiver heights are global settings read while rendering, so each case sets
        // them before its Render.
        RenderSettings::ShadowReceiverHeights = c.heights;
        auto grey = Material::Create("grey", glm::vec4(0.5f, 0.5f, 0.5f, 1));
        grey->Fog = false;
        // The choice between triangles and joint boxes belongs to the material, so each case makes
        // a new one.
        grey->ProxyShadows = c.proxy;
        renderer.DrawMesh(*ground, *grey, glm::mat4(1));
        // The box is centred on its origin; lifting it by 3, half its height, stands it on the
        // ground.
        renderer.DrawSkinnedMesh(*pillar, *grey, glm::translate(glm::mat4(1), glm::vec3(0, 3, 0)), palette);
        renderer.AddCameraView(view);
        renderer.Render({64, 32});
        Image image = target->ReadPixels();
        // The sun falls at 45 degrees, so the 6 high pillar's shadow reaches past x = 3. The
        // margin of 40 levels rules out rounding and slight shading differences.
        EXPECT_LT(image.At(40, 32).r, image.At(24, 32).r - 40) << "the pillar's shadow falls downwind";
    }
}

TEST_F(GlTest, SunLightsTheGroundAndAPillarShadowsItDownwind) {
    Renderer& renderer = GetRenderer();
    auto target = std::make_shared<RenderTexture>(64, 64, 24);
    auto ground = Mesh::Create(MeshBuilder::Plane({40, 40}, glm::vec4(1)), "ground");
    auto pillar = Mesh::Create(MeshBuilder::Box({1, 6, 1}, glm::vec4(1)), "pillar");
    auto grey = Material::Create("grey", glm::vec4(0.5f, 0.5f, 0.5f, 1));
    // Fog would tint the ground by distance and blur the comparison; lighting stays on, since it
    // is what the test measures.
    grey->Fog = false;
    RenderSettings::Sun.Direction = {1, -1, 0};  // 45 degrees: a 6 high pillar casts 6 along +x
    RenderSettings::Sun.ShadowStrength = 1.0f;
    // Straight down from 20 up with 60 degrees: the ground spans x in +-11.5 over 64 pixels, so
    // x = -3 is pixel 24 (open ground) and x = +3 is pixel 40 (in the pillar's shadow).
    CameraView view = FrontCamera({0, 0, 0, 1});
    view.Position = {0, 20, 0};
    view.Rotation = glm::rotate(glm::mat4(1), glm::radians(90.0f), glm::vec3(1, 0, 0));
    view.Target = target;
    // Queues the whole scene anew for each frame and changes nothing but the sun, so the two
    // images can be compared pixel by pixel.
    auto frame = [&](bool sun) {
        RenderSettings::Sun.Enabled = sun;
        renderer.DrawMesh(*ground, *grey, glm::mat4(1));
        renderer.DrawMesh(*pillar, *grey, glm::translate(glm::mat4(1), glm::vec3(0, 3, 0)));
        renderer.AddCameraView(view);
        renderer.Render({64, 32});
        return target->ReadPixels();
    };
    Image lit = frame(true);
    Image dark = frame(false);
    // Three readings of the same ground: in the sun, in the pillar's shadow, and at the sunny spot
    // with the sun switched off.
    int open = lit.At(24, 32).r, shadowed = lit.At(40, 32).r, unlit = dark.At(24, 32).r;
    EXPECT_GT(open, unlit + 40) << "the sun adds light to the ground";
    EXPECT_LT(shadowed, open - 40) << "the pillar's shadow falls downwind";
    // At strength 1 the shadow removes all of the sun's light, so the shadowed pixel must match
    // the sunless frame, apart from a few levels.
    EXPECT_NEAR(shadowed, unlit, 6) << "a full-strength shadow leaves ambient light only";
    // The pixel that was in shadow now equals the open ground, so its darkness came from the sun's
    // shadow and not from the pillar itself covering it.
    EXPECT_NEAR(dark.At(40, 32).r, unlit, 2) << "without the sun there is no shadow";
}

}  // namespace
