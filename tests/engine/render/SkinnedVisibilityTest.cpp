// Skinned units that no camera draws are left out before their palettes are read: out of view,
// on a layer the camera does not draw, while a unit just out of view whose shadow falls into it
// is still read.

#include "GlTestContext.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// Root > Bone, the skin's one joint, with a clip that slides the bone.
std::shared_ptr<const Anim::AnimatorController> OneBoneController() {
    auto model = std::make_shared<Anim::ModelAsset>();
    model->Path = "test://one-bone";
    model->Nodes.resize(2);
    model->Nodes[0].Name = "Root";
    model->Nodes[0].Children = {1};
    model->Nodes[1].Name = "Bone";
    model->Nodes[1].Parent = 0;
    model->Roots = {0};
    Anim::Skin skin;
    skin.Joints = {1};
    skin.InverseBindMatrices = {glm::mat4(1.0f)};
    model->Skins.push_back(skin);
    Anim::AnimationClip clip;
    clip.Name = "Sway";
    clip.Duration = 1.0f;
    Anim::NodeChannel channel;
    channel.Node = 1;
    channel.Translation.Times = {0.0f, 1.0f};
    channel.Translation.Values = {glm::vec3(0.0f), glm::vec3(0.2f, 0.0f, 0.0f)};
    clip.Channels.push_back(channel);
    model->Clips.push_back(clip);
    return std::make_shared<Anim::AnimatorController>(
        model, std::vector<Anim::AnimatorLayerDesc>{{"Base", {{"Sway", "Sway"}}, "Sway", 1.0f}});
}

std::shared_ptr<Mesh> OneJointBox() {
    MeshData box;
    MeshBuilder::AddBox(box, {1, 1, 1}, glm::vec4(1), glm::mat4(1.0f));
    box.Joints.assign(box.Positions.size(), glm::u16vec4(0));
    box.Weights.assign(box.Positions.size(), glm::vec4(1, 0, 0, 0));
    return Mesh::Create(box, "one-joint box");
}

struct Case {
    std::string Name;
    glm::vec3 Position;
    int Layer;
    bool SunShadows;
    bool Read;
};

TEST_F(GlTest, OnlyUnitsACameraMayDrawHaveTheirPalettesRead) {
    // The camera at z = -10 looks along +z; at z = 0 its view is about 11.5 wide on each side.
    // The sun shines down and to +x, so a unit left of the view throws its shadow into it.
    const std::vector<Case> cases = {
        {"in view", {0, 0, 0}, 0, true, true},
        {"behind the camera", {0, 0, -30}, 0, true, false},
        {"far to the right", {40, 0, 0}, 0, true, false},
        {"left of the view, its shadow falling into it", {-14, 4, 0}, 0, true, true},
        {"left of the view, no shadows", {-14, 4, 0}, 0, false, false},
        {"in view on a layer the camera does not draw", {0, 0, 0}, 5, true, false},
    };
    const auto controller = OneBoneController();
    const auto mesh = OneJointBox();
    const auto material = Material::Create("unit", glm::vec4(1));
    GameObject& eye = GameObject::Create("camera");
    auto& camera = eye.AddComponent<Camera>();
    camera.SetFieldOfView(60.0f);
    camera.SetClipPlanes(0.1f, 100.0f);
    camera.SetCullingMask(~(1u << 5));
    eye.GetTransform().SetPosition({0, 0, -10});
    RenderSettings::Sun.Direction = glm::normalize(glm::vec3(1, -1, 0));
    RenderSettings::Sun.Enabled = true;
    RenderSettings::Sun.Intensity = 1.0f;
    RenderSettings::ShadowReceiverHeights = {0.0f, 5.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RenderSettings::Sun.Shadows = c.SunShadows;
        Anim::Animator animator(controller);
        GameObject& unit = GameObject::Create("unit");
        unit.SetLayer(c.Layer);
        unit.GetTransform().SetPosition(c.Position);
        unit.AddComponent<SkinnedMeshRenderer>(mesh, material).SetAnimator(&animator);
        animator.Update(1.0f / 60.0f);
        ASSERT_FALSE(animator.PaletteWorkedOut());
        GetRenderer().Render({64, 32});
        EXPECT_EQ(animator.PaletteWorkedOut(), c.Read);
        DestroyImmediate(unit);
    }
    RenderSettings::Reset();
}

}  // namespace
