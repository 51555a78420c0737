#include "game/level/enemy/BloodDecals.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace Game::Level::Enemy {

namespace {

BloodDecals* g_current = nullptr;

// Height over the ground: above the tiles, below anything standing; each splat a hair above the
// one laid before it, so overlapping splats never flicker.
constexpr float kGroundY = 0.02f;
constexpr float kLayerStep = 0.0004f;

// A splat of unit radius: a blot with a few drops around it, in one mesh.
std::shared_ptr<Engine::Mesh> SplatMesh() {
    Engine::MeshData data;
    const glm::vec4 color(1.0f);
    Engine::MeshBuilder::AddCylinder(data, 0.7f, 0.002f, 9, color);
    const glm::vec3 drops[] = {
        {0.75f, 0, 0.3f}, {-0.55f, 0, 0.6f}, {-0.35f, 0, -0.75f}, {0.45f, 0, -0.55f}, {0.95f, 0, -0.1f}};
    const float radii[] = {0.28f, 0.22f, 0.25f, 0.18f, 0.12f};
    for (int i = 0; i < 5; ++i)
        Engine::MeshBuilder::AddCylinder(data, radii[i], 0.002f, 7, color,
                                         glm::translate(glm::mat4(1.0f), drops[i]));
    return Engine::Mesh::Create(data, "BloodSplat");
}

std::shared_ptr<Engine::Material> SplatMaterial() {
    auto m = Engine::Material::Create("BloodSplat", {0.32f, 0.015f, 0.01f, 1.0f});
    m->Blend = Engine::Gl::Blend::Alpha;
    m->CastShadows = false;
    return m;
}

}  // namespace

BloodDecals* BloodDecals::Current() { return g_current; }

void BloodDecals::Awake() {
    _decals.resize(kCount);
    // Made per level (the GL objects go with the level, while the context lives).
    const bool drawn = Engine::Renderer::Current() != nullptr;
    if (drawn) {
        _mesh = SplatMesh();
        _material = SplatMaterial();
    }
    for (int i = 0; i < kCount; ++i) {
        Engine::GameObject& object =
            Engine::GameObject::Create("Blood " + std::to_string(i), &GetTransform());
        Decal& decal = _decals[static_cast<std::size_t>(i)];
        decal.Node = &object.GetTransform();
        if (drawn) decal.Renderer = &object.AddComponent<Engine::MeshRenderer>(_mesh, _material);
        object.SetActive(false);
    }
}

void BloodDecals::OnEnable() { g_current = this; }

void BloodDecals::OnDisable() {
    if (g_current == this) g_current = nullptr;
}

void BloodDecals::Splat(const glm::vec3& at, float size) {
    if (_decals.empty()) return;
    Decal& decal = _decals[static_cast<std::size_t>(_next)];
    // Turned and placed by the splat's number, not by the shared random generator, so blood
    // never changes what a seeded run plays.
    const float turn = static_cast<float>((_next * 137) % 360);
    const float y = kGroundY + kLayerStep * static_cast<float>(_next);
    decal.Node->SetPosition({at.x, y, at.z});
    decal.Node->SetEulerAngles({0.0f, turn, 0.0f});
    decal.Node->SetLocalScale({size, 1.0f, size});
    if (decal.Born < 0.0f) ++_visible;
    decal.Born = Engine::Time::GameTime();
    SetOpacity(decal, kOpacity);
    decal.Node->GetGameObject().SetActive(true);
    _newest = _next;
    _next = (_next + 1) % kCount;
}

void BloodDecals::Update() {
    if (_visible == 0) return;
    const float now = Engine::Time::GameTime();
    for (Decal& decal : _decals) {
        if (decal.Born < 0.0f) continue;
        const float age = now - decal.Born;
        if (age < kHoldSeconds) continue;
        const float left = 1.0f - (age - kHoldSeconds) / kFadeSeconds;
        if (left > 0.0f) {
            SetOpacity(decal, kOpacity * left);
            continue;
        }
        decal.Born = -1.0f;
        SetOpacity(decal, 0.0f);
        decal.Node->GetGameObject().SetActive(false);
        --_visible;
    }
}

void BloodDecals::SetOpacity(Decal& decal, float opacity) {
    decal.Opacity = opacity;
    if (decal.Renderer) decal.Renderer->SetTint({1.0f, 1.0f, 1.0f, opacity});
}

int BloodDecals::Visible() const { return _visible; }

float BloodDecals::NewestOpacity() const {
    return _newest < 0 ? 0.0f : _decals[static_cast<std::size_t>(_newest)].Opacity;
}

}  // namespace Game::Level::Enemy
