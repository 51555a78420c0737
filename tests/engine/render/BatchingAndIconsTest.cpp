// Static batching of props and icons rendered from models.

#include "GlTestContext.h"
#include "engine/render/Icons.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/StaticBatching.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <filesystem>

namespace {

using namespace Engine;

using BatchingTest = GlTest;

// Six props stand 2 units apart from x = 100 to 110 under one parent. Combining them must leave
// one renderer for each look, with the vertices already in world space, and the frame must then
// need just two draw calls.
TEST_F(BatchingTest, PropsOfOneLookBecomeOneDrawInTheirWorldPlaces) {
    auto box = Mesh::Create(MeshBuilder::Box({1, 1, 1}, glm::vec4(1)), "box");
    auto red = Material::Create("red", {1, 0, 0, 1});
    auto sameRed = Material::Create("red too", {1, 0, 0, 1});
    auto blue = Material::Create("blue", {0, 0, 1, 1});
    red->Unlit = sameRed->Unlit = blue->Unlit = true;
    GameObject& yard = GameObject::Create("yard");
    yard.GetTransform().SetPosition({100, 0, 0});  // the batch must not apply this twice
    for (int i = 0; i < 6; ++i) {
        GameObject& prop = GameObject::Create("prop", &yard.GetTransform());
        prop.GetTransform().SetLocalPosition({float(i) * 2.0f, 0, 0});
        // Props 0, 2 and 4 get sameRed, 1 and 3 get red, and 5 gets blue. The two reds are
        // separate objects with equal settings, so the five props merge only if materials are
        // compared by content.
        prop.AddComponent<MeshRenderer>(box, i == 5 ? blue : (i % 2 ? red : sameRed));
    }
    // The result counts the props that were merged, not the batches made from them.
    EXPECT_EQ(StaticBatching::Combine(yard), 6);
    int enabled = 0;
    std::size_t batchedVertices = 0;
    // The props' own renderers must no longer be in this list, or they would be drawn a second
    // time beside the batch.
    for (MeshRenderer* r : MeshRenderer::AllEnabled()) {
        ++enabled;
        batchedVertices += r->GetMesh()->VertexCount();
        const Bounds& b = r->GetMesh()->GetBounds();
        EXPECT_GE(b.Min.x, 99.4f) << "batched vertices are in world space";
        EXPECT_EQ(&r->GetTransform().GetParent()->GetGameObject(), &yard);
        // The batch hangs under the yard at x = 100 but must itself stand at world 0, since its
        // vertices already hold their world places.
        EXPECT_NEAR(r->GetTransform().GetPosition().x, 0.0f, 1e-5f);
    }
    EXPECT_EQ(enabled, 2) << "two looks: red (from two equal materials) and blue";
    // The total matches six boxes, so no prop was lost or added twice.
    EXPECT_EQ(batchedVertices, 6 * box->VertexCount());

    CameraView view;
    // The camera stands level with the middle of the row, 20 units back. Shadows are off so that
    // drawing them can't add to the count of draw calls.
    view.Position = {105, 0, -20};
    view.Shadows = false;
    GetRenderer().AddCameraView(view);
    GetRenderer().Render({64, 32});
    EXPECT_EQ(GetRenderer().LastFrameStats().DrawCalls, 2u);
}

TEST_F(BatchingTest, PropsOnTwoLayersStayOnTheirLayersOnceBatched) {
    auto box = Mesh::Create(MeshBuilder::Box({1, 1, 1}, glm::vec4(1)), "box");
    auto red = Material::Create("red", {1, 0, 0, 1});
    GameObject& yard = GameObject::Create("yard");
    for (int i = 0; i < 4; ++i) {
        GameObject& prop = GameObject::Create("prop", &yard.GetTransform());
        prop.GetTransform().SetLocalPosition({float(i) * 2.0f, 0, 0});
        // Mesh and material are the same for all four props, so only the layer can split them:
        // three on layer 0 and one on layer 6.
        prop.SetLayer(i < 3 ? 0 : 6);
        prop.AddComponent<MeshRenderer>(box, red);
    }
    EXPECT_EQ(StaticBatching::Combine(yard), 4);
    std::vector<std::pair<int, std::size_t>> batches;  // layer, boxes in it
    for (MeshRenderer* r : MeshRenderer::AllEnabled())
        batches.emplace_back(r->GetGameObject().GetLayer(), r->GetMesh()->VertexCount() / box->VertexCount());
    // Sorted so that the check does not depend on the order in which the renderers are listed.
    std::sort(batches.begin(), batches.end());
    EXPECT_EQ(batches, (std::vector<std::pair<int, std::size_t>>{{0, 3}, {6, 1}}));
}

TEST_F(BatchingTest, IconOfAModelIsDrawnOnTheNextFrameWithAClearBackground) {
    if (!std::filesystem::exists(Resources::ResolvePath("models/Crate.glb")))
        GTEST_SKIP() << "the generated models are not built (artgen_models)";
    // Get hands out the texture before anything is drawn into it. The picture exists only after
    // the next Render, so the pixels are read after that call.
    auto texture = Icons::Get("Crate", IconView::Front, 64);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture, Icons::Get("Crate", IconView::Front, 64)) << "cached by name";
    EXPECT_EQ(texture->Width(), 64);
    GetRenderer().Render({64, 32});
    Image image = Icons::Target("Crate")->ReadPixels();
    EXPECT_EQ(image.At(0, 0).a, 0) << "the corner stays clear";
    EXPECT_EQ(image.At(32, 32).a, 255) << "the crate fills the middle";
    EXPECT_THROW(Icons::Get("NoSuchModel", IconView::Front), std::exception);
    // Icons are kept by name across calls, so they are dropped here to keep them out of later
    // tests.
    Icons::Clear();
}

// Width over height of the drawn (opaque) part of an icon.
float OpaqueAspect(const Image& image) {
    // The limits start inside out, so the first opaque pixel sets all four. If there is none,
    // right stays below left and the result is 0.
    int left = image.Width, right = -1, bottom = image.Height, top = -1;
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            if (image.At(x, y).a > 0) {
                left = std::min(left, x), right = std::max(right, x);
                bottom = std::min(bottom, y), top = std::max(top, y);
            }
    // Both edges count, hence the + 1: opaque pixels from x 10 to 53 and y 24 to 39 give 44 / 16 =
    // 2.75.
    return right < left ? 0.0f : float(right - left + 1) / float(top - bottom + 1);
}

// The caller picks the view: a long item (lying along +Z) reads as long only from its side.
TEST_F(BatchingTest, IconIsSeenFromTheViewTheCallerAsksFor) {
    if (!std::filesystem::exists(Resources::ResolvePath("models/WeaponShotgun.glb")))
        GTEST_SKIP() << "the generated models are not built (artgen_models)";
    // Each view is composed under its own name, so the second call can't return the picture of the
    // first. Render must come between Compose and ReadPixels, as it does the drawing.
    auto aspect = [&](const char* name, IconView view) {
        Icons::Compose(name, {{"WeaponShotgun", glm::mat4(1.0f)}}, view, 64);
        GetRenderer().Render({64, 32});
        return OpaqueAspect(Icons::Target(name)->ReadPixels());
    };
    const float side = aspect("side", IconView::Side);
    const float front = aspect("front", IconView::Front);
    EXPECT_GT(side, 2.5f) << "from the side the gun is long";
    EXPECT_GT(side, 1.5f * front) << "from the front it is foreshortened";
    Icons::Clear();
}

}  // namespace

// Icons asked for in the same frame are each drawn alone: a crate's icon made beside a fence's
// is the same picture as one made by itself.
TEST_F(BatchingTest, IconsAskedForTogetherDoNotShowEachOther) {
    for (const char* model : {"models/Crate.glb", "models/FenceWood.glb"})
        if (!std::filesystem::exists(Resources::ResolvePath(model)))
            GTEST_SKIP() << "the generated models are not built (artgen_models)";
    // Counts the pixels that are not fully clear. Parts of the fence showing up beside the crate
    // would raise the number.
    auto opaque = [](const Image& image) {
        int count = 0;
        for (int y = 0; y < image.Height; ++y)
            for (int x = 0; x < image.Width; ++x) count += image.At(x, y).a > 0 ? 1 : 0;
        return count;
    };
    Icons::Get("Crate", IconView::Front, 64);
    GetRenderer().Render({64, 32});
    const int alone = opaque(Icons::Target("Crate")->ReadPixels());
    // Without this the crate would still be cached, and the second half would compare the first
    // picture with itself.
    Icons::Clear();

    Icons::Get("FenceWood", IconView::Front, 64);
    Icons::Get("Crate", IconView::Front, 64);
    // Two frames are rendered for the two icons, so the check holds whether they are drawn in one
    // frame or one after the other.
    for (int frame = 0; frame < 2; ++frame) GetRenderer().Render({64, 32});
    EXPECT_EQ(opaque(Icons::Target("Crate")->ReadPixels()), alone);
    Icons::Clear();
}
