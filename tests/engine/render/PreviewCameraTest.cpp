// A preview camera: a character tree on a layer of its own is drawn into a render texture by
// the camera that culls to that layer, and never by the main camera.

#include "GlTestContext.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace {

using namespace Engine;

constexpr int kPreviewLayer = 8;

class PreviewCameraTest : public GlTest {
protected:
    void SetUp() override { RenderSettings::Sun.Enabled = false; }

    std::shared_ptr<Mesh> box = Mesh::Create(MeshBuilder::Box({1.2f, 1.2f, 1.2f}, glm::vec4(1)), "box");

    std::shared_ptr<Material> Unlit(glm::vec4 color) {
        auto m = Material::Create("unlit", color);
        m->Unlit = true;
        m->Fog = false;
        return m;
    }
    Camera& MakeCamera(const char* name, std::uint32_t mask, glm::vec4 background) {
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetPosition({0, 0, -6});
        auto& camera = object.AddComponent<Camera>();
        camera.SetCullingMask(mask);
        camera.SetBackgroundColor(background);
        camera.SetShadows(false);
        return camera;
    }
};

// Reads as "preview" (red), "world" (green) or "empty" (the camera's background).
std::string What(glm::u8vec4 p) {
    if (p.r > 200 && p.g < 60) return "preview";
    if (p.g > 200 && p.r < 60) return "world";
    return "empty";
}

TEST_F(PreviewCameraTest, EachCameraDrawsOnlyTheLayersOfItsMask) {
    auto red = Unlit({1, 0, 0, 1});
    // The character template: a body with a part below it, both on the default layer.
    GameObject& character = GameObject::Create("Character");
    character.SetActive(false);
    GameObject& part = GameObject::Create("Part", &character.GetTransform());
    part.GetTransform().SetLocalPosition({0, -0.6f, 0});
    part.AddComponent<MeshRenderer>(box, red);
    character.AddComponent<MeshRenderer>(box, red);

    // The preview: a root on its layer, the character instantiated under it, left of centre.
    GameObject& previewRoot = GameObject::Create("Preview");
    previewRoot.SetLayerRecursively(kPreviewLayer);
    GameObject& shown = Instantiate(character, &previewRoot.GetTransform());
    shown.GetTransform().SetLocalPosition({-3.5f, 0, 0});
    shown.SetActive(true);
    // The world: a prop right of centre, on the default layer.
    GameObject& prop = GameObject::Create("Prop");
    prop.GetTransform().SetPosition({3.5f, 0, 0});
    prop.AddComponent<MeshRenderer>(box, Unlit({0, 1, 0, 1}));

    const std::uint32_t previewMask = 1u << kPreviewLayer;
    MakeCamera("Main Camera", ~previewMask, {0, 0, 1, 1});
    Camera& preview = MakeCamera("Menu Camera", previewMask, {0, 0, 0, 0});
    auto texture = std::make_shared<RenderTexture>(64, 32, 24);
    preview.SetTargetTexture(texture);

    GetRenderer().Render({64, 32});
    const Image screen = GetRenderer().ReadScreen(), picture = texture->ReadPixels();
    // Left (x = 16): where the character stands; right (x = 48): where the prop stands.
    EXPECT_EQ(What(picture.At(16, 16)), "preview");
    EXPECT_EQ(What(picture.At(16, 21)), "preview") << "the part below the body is on the layer too";
    EXPECT_EQ(What(picture.At(48, 16)), "empty");
    EXPECT_EQ(What(screen.At(16, 16)), "empty");
    EXPECT_EQ(What(screen.At(48, 16)), "world");

    // Moved back to the default layer, the character is the main camera's again.
    previewRoot.SetLayerRecursively(0);
    GetRenderer().Render({64, 32});
    EXPECT_EQ(What(GetRenderer().ReadScreen().At(16, 16)), "preview");
    EXPECT_EQ(What(texture->ReadPixels().At(16, 16)), "empty");
}

}  // namespace
