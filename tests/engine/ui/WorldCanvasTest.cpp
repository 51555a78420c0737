// World canvases on a real GL context: bars over units facing the camera, hidden by what stands
// in front of them, drawn only by cameras that see their layer, and 300 of them in one draw.

#include "engine/render/GlTestContext.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/WorldBar.h"
#include "engine/ui/WorldCanvas.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <limits>

namespace {

using namespace Engine;

constexpr int kWidth = 128, kHeight = 64;
const glm::vec4 kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1}, kBlack{0, 0, 0, 1}, kWhite{1, 1, 1, 1};

class WorldCanvasTest : public GlTest {
protected:
    UI::UISystem& ui = UI::UISystem::Get();
    std::shared_ptr<RenderTexture> target = std::make_shared<RenderTexture>(kWidth, kHeight, 24);

    void SetUp() override { ui.InstallWorldPass(GetRenderer()); }

    // A unit at `position` with a bar 2 x 0.5 world units, 1.5 above it, 40 of 100 filled.
    UI::WorldBar& Unit(glm::vec3 position, int layer = 0) {
        GameObject& unit = GameObject::Create("Unit");
        unit.SetLayer(layer);
        unit.GetTransform().SetPosition(position);
        GameObject& holder = GameObject::Create("HealthBar", &unit.GetTransform());
        auto& bar = holder.AddComponent<UI::WorldBar>();
        bar.SetSize({2.0f, 0.5f});
        bar.SetOffset({0, 1.5f, 0});
        bar.SetFillColor(kGreen);
        bar.SetBackgroundColor(kRed);
        bar.SetTextColor(kWhite);
        bar.SetFill(0.4f);
        bar.SetText("40");
        return bar;
    }
    // A camera 5 units from (0, 1.5, 0), looking at it from `direction`.
    CameraView Looking(glm::vec3 direction, std::uint32_t mask = ~0u) {
        CameraView view;
        view.Position = glm::vec3(0, 1.5f, 0) - glm::normalize(direction) * 5.0f;
        view.Rotation = glm::mat4_cast(Rotation::LookRotation(direction));
        view.Lens.FieldOfView = 30.0f;
        view.Lens.Near = 0.1f;
        view.Lens.Far = 100.0f;
        view.ClearColor = kBlack;
        view.Shadows = false;
        view.CullingMask = mask;
        view.Target = target;
        return view;
    }
    Image Draw(const CameraView& view) {
        GetRenderer().AddCameraView(view);
        GetRenderer().Render({64, 32});
        return target->ReadPixels();
    }
};

// The span of columns on the middle row whose pixel is mostly `channel` (0 red, 1 green).
struct Span {
    int first = -1, last = -1;
    int Width() const { return first < 0 ? 0 : last - first + 1; }
};
Span Columns(const Image& image, int channel, int row) {
    Span s;
    for (int x = 0; x < image.Width; ++x) {
        const glm::u8vec4 p = image.At(x, row);
        if (p[channel] > 180 && p[(channel + 1) % 3] < 80 && p[(channel + 2) % 3] < 80) {
            if (s.first < 0) s.first = x;
            s.last = x;
        }
    }
    return s;
}
int Bluish(const Image& image) {
    int n = 0;
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) n += image.At(x, y).b > 100;
    return n;
}

TEST_F(WorldCanvasTest, ABarFacesTheCameraFromEverySideFilledFromItsLeft) {
    Unit({0, 0, 0});
    for (glm::vec3 direction : {glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(-1, -0.5f, -1)}) {
        SCOPED_TRACE(testing::Message()
                     << "looking along " << direction.x << ", " << direction.y << ", " << direction.z);
        const Image image = Draw(Looking(direction));
        // The bar spans the middle of the picture: red background, green fill over its left 40%.
        const int row = kHeight / 2 + 4;  // below the text in the bar's middle
        const Span green = Columns(image, 1, row), red = Columns(image, 0, row);
        ASSERT_GT(green.Width(), 0);
        ASSERT_GT(red.Width(), 0);
        EXPECT_LE(green.first - red.first, 2) << "the fill starts at the bar's left";
        EXPECT_GT(red.last, green.last + 10) << "and the background shows on the right";
        const float fraction = float(green.Width()) / float(red.Width());
        EXPECT_NEAR(fraction, 0.4f, 0.06f);
        EXPECT_NEAR((red.first + red.last) * 0.5f, kWidth / 2.0f, 2.0f) << "centred on its anchor";
        EXPECT_NEAR(red.Width(), 48, 3) << "2 world units at 5 units through a 30 degree lens";
        EXPECT_GT(Bluish(image), 6) << "the number is drawn (white: the only blue in the picture)";
    }
}

TEST_F(WorldCanvasTest, ABarIsHiddenByWhatStandsBeforeItAndByCamerasThatDoNotSeeItsLayer) {
    Unit({0, 0, 0}, 5);
    const glm::vec3 along(0, 0, 1);
    struct Case {
        const char* name;
        std::uint32_t mask;
        bool wall;
        bool visible;
    };
    const Case cases[] = {
        {"seen", ~0u, false, true},
        {"the camera does not see layer 5", ~(1u << 5), false, false},
        {"a wall between the camera and the bar", ~0u, true, false},
    };
    auto wall = Mesh::Create(MeshBuilder::Box({6, 3, 0.2f}, glm::vec4(0, 0, 1, 1)), "wall");
    auto blue = Material::Create("blue", glm::vec4(1));
    blue->Unlit = true;
    blue->Fog = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.wall)
            GetRenderer().DrawMesh(*wall, *blue, glm::translate(glm::mat4(1), glm::vec3(0, 1.5f, -2)));
        const Image image = Draw(Looking(along, c.mask));
        EXPECT_EQ(Columns(image, 1, kHeight / 2 + 4).Width() > 0, c.visible);
        EXPECT_EQ(Columns(image, 0, kHeight / 2 + 4).Width() > 0, c.visible);
    }
}

TEST_F(WorldCanvasTest, ABarHangingIntoViewFromAnAnchorOutsideItIsDrawn) {
    // Pivot on the bar's right end, the anchor 1.7 units past the right edge of an orthographic
    // view (2.68 units right of the middle): the bar's left 0.3 units, its fill, reach into it.
    UI::WorldBar& bar = Unit({2.68f + 1.7f, 0, 0});
    bar.GetCanvas().GetRectTransform().SetPivot({1.0f, 0.5f});
    CameraView view = Looking({0, 0, 1});
    view.Lens.Kind = ProjectionKind::Orthographic;
    view.Lens.OrthographicSize = 1.34f;
    const Span green = Columns(Draw(view), 1, kHeight / 2 + 4);
    EXPECT_GE(green.Width(), 4);
    EXPECT_EQ(green.last, kWidth - 1) << "cut by the picture's right edge";
}

TEST_F(WorldCanvasTest, ThreeHundredBarsAreOneDraw) {
    for (int i = 0; i < 300; ++i) Unit({float(i % 20) - 10.0f, 0, float(i / 20) * 1.5f});
    CameraView view = Looking({0, -0.6f, 1});
    view.Position = {0, 12, -14};
    Draw(view);
    EXPECT_EQ(ui.LastWorldStats().Canvases, 300);
    EXPECT_GT(ui.LastWorldStats().Drawn, 200) << "most of the crowd is in view";
    EXPECT_EQ(ui.LastWorldStats().DrawCalls, 1);
    EXPECT_EQ(GetRenderer().LastFrameStats().DrawCalls, 1u) << "counted by the device like every draw";

    // Out of view, they cost nothing.
    view.Rotation = glm::mat4_cast(Rotation::LookRotation({0, 0, -1}));
    Draw(view);
    EXPECT_EQ(ui.LastWorldStats().Drawn, 0);
    EXPECT_EQ(GetRenderer().LastFrameStats().DrawCalls, 0u);
}

TEST_F(WorldCanvasTest, TextIsRenderedNearTheSizeItShowsAtAndNotAnewEveryFrame) {
    UI::WorldBar& near = Unit({0, 0, 0});
    UI::WorldBar& far = Unit({0, 0, 40});
    CameraView view = Looking({0, 0, 1});
    auto resolutions = [&] {
        return std::pair{near.GetCanvas().GetResolution(), far.GetCanvas().GetResolution()};
    };
    for (int i = 0; i < 3; ++i) Draw(view);
    const auto [atNear, atFar] = resolutions();
    // 0.5 world units tall at 5 units through 30 degrees on 64 pixels: 12 pixels for 32 units.
    EXPECT_EQ(atNear, 0.5f);
    EXPECT_EQ(atFar, 0.125f) << "the lowest resolution";
    for (int i = 0; i < 3; ++i) Draw(view);
    EXPECT_EQ(resolutions(), std::pair(atNear, atFar)) << "steady while nothing moves";

    // Twice as close: twice the pixels, one step up on the next frame.
    view.Position.z += 2.5f;
    Draw(view);
    Draw(view);
    EXPECT_EQ(near.GetCanvas().GetResolution(), 1.0f);
    // Back a little: still above the step down, so the glyphs are kept.
    view.Position.z -= 1.0f;
    Draw(view);
    Draw(view);
    EXPECT_EQ(near.GetCanvas().GetResolution(), 1.0f);
    // Out of view, a canvas keeps the resolution it had.
    view.Rotation = glm::mat4_cast(Rotation::LookRotation({0, 0, -1}));
    Draw(view);
    Draw(view);
    EXPECT_EQ(near.GetCanvas().GetResolution(), 1.0f);
}

TEST_F(WorldCanvasTest, ABarKeepsItsValuesWhileHiddenAndRefusesWhatCannotBeDrawn) {
    UI::WorldBar& bar = Unit({0, 0, 0});
    bar.SetVisible(false);
    EXPECT_EQ(Columns(Draw(Looking({0, 0, 1})), 1, kHeight / 2 + 4).Width(), 0);
    bar.SetVisible(true);
    EXPECT_GT(Columns(Draw(Looking({0, 0, 1})), 1, kHeight / 2 + 4).Width(), 0);
    EXPECT_FLOAT_EQ(bar.GetFill(), 0.4f);
    EXPECT_EQ(bar.GetText(), "40");

    struct Fill {
        float given, kept;
    };
    for (Fill f : {Fill{1.5f, 1.0f}, {-0.2f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        bar.SetFill(f.given);
        EXPECT_EQ(bar.GetFill(), f.kept) << "given " << f.given;
    }
    EXPECT_THROW(bar.SetSize({0, 1}), std::invalid_argument);
    EXPECT_THROW(bar.SetSize({1, -1}), std::invalid_argument);
    EXPECT_EQ(bar.GetSize(), glm::vec2(2.0f, 0.5f));
    EXPECT_THROW(bar.GetCanvas().SetWorldScale(0.0f), std::invalid_argument);
}

TEST_F(WorldCanvasTest, ACopiedUnitHasABarOfItsOwn) {
    UI::WorldBar& original = Unit({0, 0, 0});
    GameObject& copy = Instantiate(original.GetTransform().GetParent()->GetGameObject());
    auto* copied = copy.GetComponentInChildren<UI::WorldBar>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(&copied->GetFillImage(), &original.GetFillImage());
    EXPECT_EQ(copied->GetFillImage().GetGameObject().GetTransform().GetParent(), &copied->GetTransform());
    EXPECT_EQ(copied->GetTransform().GetChildCount(), 3u) << "no second set of parts";
    copied->SetFill(0.9f);
    EXPECT_FLOAT_EQ(original.GetFill(), 0.4f);
}

}  // namespace
