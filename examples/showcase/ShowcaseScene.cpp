/*
 * Builds the showcase yard and plays it: light and camera, tiled ground with props, four armed
 * survivors, effects, a HUD and the ring-walking crowd. The constructor does all the building, and
 * BuildSurvivors must come before BuildEffects, which hangs a flash on each survivor's muzzle.
 * Update advances one clock, _time, that schedules both shots and blood splashes. Fire takes
 * tracers from the fixed pool _bullets, and Update flies them and switches them off again. With
 * effects off both pools are empty, and the survivors only play their attack animation.
 */
#include "ShowcaseScene.h"

#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/ModelNodeTree.h"
#include "engine/render/Camera.h"
#include "engine/render/Icons.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatching.h"
#include "engine/render/TrailRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Showcase {

using namespace Engine;

namespace {

std::shared_ptr<const RenderModel> Model(const std::string& name) {
    return RenderModel::Get(Resources::ResolvePath("models/" + name + ".glb").string());
}

// Position and yaw are set in the parent's space; without a parent they are world values.
GameObject& Place(const std::string& model, glm::vec3 position, float yawDegrees,
                  Transform* parent = nullptr) {
    GameObject& object = Model(model)->Instantiate(parent);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalEulerAngles({0.0f, yawDegrees, 0.0f});
    return object;
}

// A soft, unlit, alpha-blended particle look on the particle system's default texture.
std::shared_ptr<Material> ParticleMaterial(const std::string& name, bool castShadows) {
    auto material = Material::Create(name);
    material->Unlit = true;
    material->Blend = Gl::Blend::Alpha;
    material->DoubleSided = true;
    material->CastShadows = castShadows;
    material->MainTexture = ParticleSystem::DefaultTexture();
    return material;
}

// Searches depth first, starting with the root itself, so the first match in child order wins when
// a name occurs twice. The result is null when no node has the name, and callers have to allow for
// that.
Transform* FindDeep(Transform& root, std::string_view name) {
    if (root.GetGameObject().GetName() == name) return &root;
    for (Transform* child : root.GetChildren())
        if (Transform* found = FindDeep(*child, name)) return found;
    return nullptr;
}

}  // namespace

Scene::Scene(const Options& options) : _options(options) {
    // A warm late-afternoon light: low golden sun, bluish sky fill, dusty haze.
    RenderSettings::AmbientSky = {0.42f, 0.45f, 0.55f};
    RenderSettings::AmbientGround = {0.30f, 0.24f, 0.18f};
    RenderSettings::FogColor = {0.86f, 0.74f, 0.60f};
    RenderSettings::FogStart = 22.0f;
    RenderSettings::FogEnd = 62.0f;
    RenderSettings::ShadowDistance = 42.0f;
    // The camera looks down on the yard: fitted to what stands on it (nothing is taller than
    // 6 m) rather than to the whole view slice, 1536 texels give 3.6 cm each where 2048 gave
    // 3.3 cm, at about half the clear and fill.
    RenderSettings::ShadowReceiverHeights = {-0.5f, 6.0f};
    RenderSettings::ShadowMapSize = 1536;

    GameObject& sun = GameObject::Create("Sun");
    sun.GetTransform().SetEulerAngles({48.0f, -35.0f, 0.0f});
    auto& light = sun.AddComponent<Light>();
    light.Color = {1.0f, 0.86f, 0.66f};
    light.Intensity = 1.05f;
    light.ShadowStrength = 0.8f;

    _camera = &GameObject::Create("Main Camera");
    auto& camera = _camera->AddComponent<Camera>();
    camera.SetFieldOfView(45.0f);
    camera.SetClipPlanes(0.5f, 120.0f);
    // Reads FogColor, so it has to come after the fog settings above. With the same colour behind
    // everything, geometry fading into the fog also fades into the background.
    camera.SetBackgroundColor({RenderSettings::FogColor, 1.0f});
    // The middle of the view meets the ground 21 / tan(52°) = 16.4 m ahead of the camera, at about
    // z = -0.6, which is where the survivors stand. Height, pitch and z need changing together to
    // keep them centred.
    _camera->GetTransform().SetPosition({0.0f, 21.0f, -17.0f});
    _camera->GetTransform().SetEulerAngles({52.0f, 0.0f, 0.0f});

    BuildLevel(options.Seed);
    BuildSurvivors();
    if (options.Effects) BuildEffects();
    if (options.Hud) BuildHud();
    // Agents is 0 when the chase brings its own zombies. Spawn then adds nobody, and the Size
    // check in Update keeps blood from splashing on an empty ring.
    _crowd.Spawn(options.Agents, options.Seed);
}

// ChaseCrowd looks up "Ground" by name among the scene's roots and makes colliders and navigation
// geometry from the meshes below it. The object must therefore stay a root, keep its name and
// exist before the chase is built.
void Scene::BuildLevel(std::uint32_t seed) {
    // 12 x 12 tiles of 4 m: asphalt crossroads through grass and dirt.
    GameObject& ground = GameObject::Create("Ground");
    // Flat tiles throw no shadow worth a pass over their triangles.
    for (const char* tile : {"TileGrass", "TileAsphalt", "TileAsphaltLine", "TileDirt"})
        for (const RenderModel::Part& part : Model(tile)->Parts()) part.MaterialPtr->CastShadows = false;
    // Tile centres run from -22 to 22, so the ground spans -24 to 24 on both axes. ChaseCrowd's 48
    // m floor collider relies on that size.
    for (int x = -6; x < 6; ++x)
        for (int z = -6; z < 6; ++z) {
            // Columns -1 and 0 form an 8 m road along Z, and row 2 crosses it from z = 8 to 12.
            // Elsewhere the seed shifts a pattern of dirt: the corner x = z = -6 gives -120 for
            // seed 0, a multiple of 5 and so dirt, but -119 for seed 1, so grass. Negative indices
            // do no harm, as both remainders are only compared with zero.
            const char* tile = "TileGrass";
            if (x == -1 || x == 0)
                tile = z % 2 ? "TileAsphaltLine" : "TileAsphalt";
            else if (z == 2)
                tile = "TileAsphalt";
            else if ((x * 7 + z * 13 + int(seed)) % 5 == 0)
                tile = "TileDirt";
            Place(tile, {float(x) * 4.0f + 2.0f, 0.0f, float(z) * 4.0f + 2.0f}, 0.0f, &ground.GetTransform());
        }
    if (!_options.Props) {
        // This return skips the Combine at the end of the method, so the bare tiles need their
        // own.
        StaticBatching::Combine(ground);
        return;
    }
    // Props go under the same object as the tiles, so one Combine covers both and ChaseCrowd finds
    // the props as obstacles.
    GameObject& props = ground;
    Transform* p = &props.GetTransform();
    // A yard fence behind, walls on the sides, cars and clutter where the crowd walks.
    for (int i = -5; i <= 5; ++i)
        Place(i % 3 ? "FenceWood" : "FenceMetal", {float(i) * 2.0f, 0, 21.0f}, 0, p);
    for (int i = 0; i < 4; ++i) Place("WallBrick", {-22.0f, 0, float(i) * 4.0f - 2.0f}, 90, p);
    for (int i = 0; i < 3; ++i) Place("WallConcrete", {22.0f, 0, float(i) * 4.0f + 4.0f}, 90, p);
    Place("CarSedan", {-12.0f, 0, 8.0f}, 25, p);
    Place("CarPickup", {13.0f, 0, 12.0f}, -70, p);
    Place("CarWreck", {8.0f, 0, -9.0f}, 140, p);
    const glm::vec3 crates[] = {{-6, 0, 15}, {-5, 0, 15.6f}, {-5.6f, 1, 15.2f}, {16, 0, -2}, {-16, 0, -6}};
    // The yaw comes from x, so the crates stand at odd angles: x = -6 gives -60 degrees. The third
    // crate sits at y = 1, on top of the first two.
    for (glm::vec3 c : crates) Place("Crate", c, c.x * 10.0f, p);
    const glm::vec3 barrels[] = {{5, 0, 16}, {5.9f, 0, 16.4f}, {-17, 0, 3}, {17.5f, 0, 6}, {-9, 0, -12}};
    for (std::size_t i = 0; i < std::size(barrels); ++i)
        Place(i % 2 ? "BarrelToxic" : "Barrel", barrels[i], 0, p);
    const glm::vec3 trees[] = {{-19, 0, 17}, {19, 0, 18},  {-20, 0, -14},
                               {20, 0, -10}, {-11, 0, 19}, {12, 0, 20}};
    for (std::size_t i = 0; i < std::size(trees); ++i)
        Place(i % 2 ? "TreePine" : "TreeRound", trees[i], float(i) * 50, p);
    Place("StreetLight", {-3.5f, 0, 12.0f}, 90, p);
    Place("StreetLight", {3.5f, 0, -8.0f}, -90, p);
    // Nothing here moves: the whole yard is a couple of draws.
    StaticBatching::Combine(props);
}

void Scene::BuildSurvivors() {
    struct Pick {
        const char* Survivor;
        const char* Weapon;
        int Layer;  // 0 one-handed, 1 two-handed
    };
    const Pick picks[] = {{"SurvivorRanger", "WeaponAssaultRifle", 1},
                          {"SurvivorMedic", "WeaponPistol", 0},
                          {"SurvivorMechanic", "WeaponShotgun", 1},
                          {"SurvivorVeteran", "WeaponMinigun", 1}};
    for (int i = 0; i < 4; ++i) {
        auto gpu = Model(picks[i].Survivor);
        // Both layers exist for every survivor, with weight 1 on the one that fits the weapon and
        // 0 on the other. Their order here has to match Pick::Layer, because Play is given that
        // number as the layer index: the medic's 0 selects OneHanded.
        auto controller = std::make_shared<Anim::AnimatorController>(
            gpu->ModelPtr(),
            std::vector<Anim::AnimatorLayerDesc>{{"OneHanded",
                                                  {{"Idle", "OneHanded_Idle"},
                                                   {"Walk", "OneHanded_Walk"},
                                                   {"Attack", "OneHanded_Attack", false, "Idle"}},
                                                  "Idle",
                                                  picks[i].Layer == 0 ? 1.0f : 0.0f},
                                                 {"TwoHanded",
                                                  {{"Idle", "TwoHanded_Idle"},
                                                   {"Walk", "TwoHanded_Walk"},
                                                   {"Attack", "TwoHanded_Attack", false, "Idle"}},
                                                  "Idle",
                                                  picks[i].Layer == 1 ? 1.0f : 0.0f}});
        std::vector<Transform*> nodes;
        GameObject& root = CreateModelNodeTree(gpu->Model(), nullptr, &nodes);
        auto& animator = root.AddComponent<AnimatorComponent>(controller);
        gpu->AddRenderers(nodes);
        // Back to back, each facing out along a diagonal.
        float yaw = 45.0f + 90.0f * float(i);
        // Yaw is measured from +Z, so sine gives x and cosine gives z. For i = 0, 45 degrees gives
        // (0.71, 0, 0.71), which puts the ranger 0.78 m out along each axis.
        glm::vec3 out(std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw)));
        root.GetTransform().SetPosition(out * 1.1f);
        root.GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
        animator.Play("Idle", picks[i].Layer, 0.25f * float(i));

        Shooter shooter;
        shooter.Root = &root.GetTransform();
        shooter.Animator = &animator;
        shooter.Layer = picks[i].Layer;
        // First shots fall at 0, 0.15, 0.30 and 0.45 s. As every survivor then waits the same 0.55
        // s, the four keep firing in turn rather than in one volley.
        shooter.NextShot = 0.15f * float(i);
        if (Transform* socket = FindDeep(root.GetTransform(), "WeaponSocket")) {
            auto gun = Model(picks[i].Weapon);
            // A gun's shadow is lost in its holder's: not worth a shadow draw per kind of gun.
            for (const RenderModel::Part& part : gun->Parts()) part.MaterialPtr->CastShadows = false;
            GameObject& weapon = gun->Instantiate(socket);
            shooter.Muzzle = FindDeep(weapon.GetTransform(), "Muzzle");
        }
        // Covers both a model without a socket and a weapon without a muzzle node. BuildEffects
        // parents the flash to Muzzle and Fire reads its position without a check, so it must not
        // stay null.
        if (!shooter.Muzzle) shooter.Muzzle = shooter.Root;
        _shooters.push_back(shooter);
    }
}

void Scene::BuildEffects() {
    // The range ring around the survivors, drawn just above the ground.
    GameObject& ring = GameObject::Create("Range Ring");
    auto& line = ring.AddComponent<LineRenderer>();
    std::vector<glm::vec3> points;
    // The last point, i = 63, stops one step short of the full circle; Loop draws the closing
    // segment.
    for (int i = 0; i < 64; ++i) {
        float a = glm::two_pi<float>() * float(i) / 64.0f;
        points.push_back({std::cos(a) * 7.0f, 0.05f, std::sin(a) * 7.0f});
    }
    line.SetPositions(points);
    line.Loop = true;
    line.UseWorldSpace = false;
    line.StartWidth = line.EndWidth = 0.12f;
    line.StartColor = line.EndColor = {1.0f, 0.78f, 0.25f, 0.85f};

    for (Shooter& s : _shooters) {
        // Muzzle flash: a quick bright burst plus a child puff of smoke, played together.
        GameObject& flash = GameObject::Create("Muzzle Flash", s.Muzzle);
        ParticleSettings fire;
        fire.Duration = 0.05f;
        fire.Bursts = {{0.0f, 10}};
        fire.Lifetime = {0.05f, 0.09f};
        fire.Speed = {2.0f, 5.0f};
        fire.Size = {0.25f, 0.45f};
        fire.ConeAngle = 18.0f;
        fire.StartColor = {1.0f, 0.85f, 0.4f, 1.0f};
        fire.EndColor = {1.0f, 0.35f, 0.05f, 0.0f};
        // Stays null when effects are off, which is why Fire tests it before playing.
        s.Flash = &flash.AddComponent<ParticleSystem>(fire);
        GameObject& smoke = GameObject::Create("Smoke", &flash.GetTransform());
        // Copying keeps the flash's Duration and ConeAngle, so smoke leaves in the same short
        // burst and the same cone. Later changes to those two values in fire reach the smoke as
        // well.
        ParticleSettings puff = fire;
        puff.Bursts = {{0.0f, 4}};
        puff.Lifetime = {0.3f, 0.5f};
        puff.Speed = {0.5f, 1.2f};
        puff.Size = {0.2f, 0.35f};
        puff.EndSize = 2.5f;
        puff.StartColor = {0.5f, 0.45f, 0.4f, 0.5f};
        puff.EndColor = {0.6f, 0.55f, 0.5f, 0.0f};
        auto& smokeSystem = smoke.AddComponent<ParticleSystem>(puff);
        smokeSystem.SetMaterial(ParticleMaterial("smoke", true));
    }
    // Tracer bullets with trails, reused round-robin.
    auto tracer = Model("BulletTracer");
    for (const RenderModel::Part& part : tracer->Parts()) part.MaterialPtr->CastShadows = false;
    // A tracer lives 0.5 s and a survivor fires every 0.55 s, so about four are in flight at once
    // and 12 leave plenty to spare.
    for (int i = 0; i < 12; ++i) {
        GameObject& bullet = tracer->Instantiate();
        auto& trail = bullet.AddComponent<TrailRenderer>();
        trail.SetTime(0.2f);
        trail.StartWidth = 0.09f;
        bullet.SetActive(false);
        // A Life of zero marks the bullet as free; Fire looks for that, and it goes with the
        // object being inactive.
        _bullets.push_back({&bullet.GetTransform(), glm::vec3(0.0f), 0.0f});
    }
    // Blood splashes, moved onto a zombie and played.
    for (int i = 0; i < 4; ++i) {
        GameObject& splash = GameObject::Create("Blood");
        ParticleSettings blood;
        blood.Duration = 0.1f;
        blood.Bursts = {{0.0f, 24}};
        blood.Lifetime = {0.35f, 0.6f};
        blood.Speed = {1.5f, 3.5f};
        blood.Size = {0.12f, 0.22f};
        blood.EndSize = 0.6f;
        blood.Gravity = 9.0f;
        blood.ConeAngle = 70.0f;
        blood.StartColor = {0.75f, 0.05f, 0.04f, 1.0f};
        blood.EndColor = {0.4f, 0.02f, 0.02f, 0.0f};
        auto& system = splash.AddComponent<ParticleSystem>(blood);
        system.SetMaterial(ParticleMaterial("blood", false));
        splash.GetTransform().SetEulerAngles({-90.0f, 0.0f, 0.0f});  // spraying upwards
        _blood.push_back(&system);
    }
}

void Scene::BuildHud() {
    // The weapon switcher's look: a strip of slots with icons rendered from the gun models.
    using namespace Engine::UI;
    Canvas& canvas = UIObjects::CreateCanvas("HUD", {1280, 720});
    RectTransform& root = *canvas.GetGameObject().GetComponent<RectTransform>();
    const char* guns[] = {"WeaponAssaultRifle", "WeaponPistol", "WeaponShotgun", "WeaponMinigun"};
    for (int i = 0; i < 4; ++i) {
        UI::Image& slot = UIObjects::CreateImage("Slot", root, {}, {0.12f, 0.10f, 0.09f, 0.72f});
        RectTransform& r = *slot.GetGameObject().GetComponent<RectTransform>();
        r.SetAnchors({0, 0}, {0, 0});
        r.SetPivot({0, 0});
        r.SetSizeDelta({120, 72});
        // Slots are 120 wide at a step of 132, which leaves gaps of 12: they start at x = 20, 152,
        // 284 and 416.
        r.SetAnchoredPosition({20.0f + 132.0f * float(i), 20.0f});
        RawImage& icon = UIObjects::CreateRawImage("Icon", r);
        RectTransform& ir = *icon.GetGameObject().GetComponent<RectTransform>();
        // The anchors stretch the icon over its slot, so the size delta is a difference from the
        // slot's size: 120 x 72 less 8 each way gives 112 x 64.
        ir.SetAnchors({0, 0}, {1, 1});
        ir.SetSizeDelta({-8, -8});
        icon.SetTexture(Icons::Get(guns[i], IconView::Side, 128));  // guns lie along +Z
    }
    Text& title = UIObjects::CreateText("Title", root, "<color=#ffcc55>Brindlefort</color> renderer showcase",
                                        30, TextAnchor::UpperLeft);
    RectTransform& tr = *title.GetGameObject().GetComponent<RectTransform>();
    // Anchor and pivot are both the top left corner, so a negative y moves the title down from the
    // edge.
    tr.SetAnchors({0, 1}, {0, 1});
    tr.SetPivot({0, 1});
    tr.SetSizeDelta({700, 50});
    tr.SetAnchoredPosition({20, -16});
}

// Plays the attack on the layer that carries this survivor's weight, then launches the first free
// bullet. If none is free, the shot still animates and flashes but has no tracer.
void Scene::Fire(Shooter& s) {
    s.Animator->Play("Attack", s.Layer, 0.0f);
    if (s.Flash) s.Flash->Play();
    for (Bullet& b : _bullets) {
        if (b.Life > 0.0f) continue;
        glm::vec3 from = s.Muzzle->GetPosition();
        glm::vec3 direction = s.Root->Forward();
        // The bullet is placed and turned while still inactive. Activating it first would let the
        // trail start from where its last flight ended.
        b.Body->SetPosition(from);
        b.Body->SetRotation(glm::quatLookAtLH(direction, glm::vec3(0, 1, 0)));
        b.Body->GetGameObject().SetActive(true);  // clears the trail
        b.Velocity = direction * 28.0f;
        // At 28 m/s this gives a flight of 14 m, twice the radius of the range ring.
        b.Life = 0.5f;
        break;
    }
}

// Shots are fired before the bullets move, so a new tracer already takes its first step in the
// same call.
void Scene::Update(float dt) {
    _time += dt;
    _crowd.Update(dt);
    for (Shooter& s : _shooters)
        if (_time >= s.NextShot) {
            Fire(s);
            // Counted from the current time, not from the planned one, so a long frame leads to
            // one shot and not to a burst that catches up.
            s.NextShot = _time + 0.55f;
        }
    for (Bullet& b : _bullets) {
        if (b.Life <= 0.0f) continue;
        b.Life -= dt;
        b.Body->SetPosition(b.Body->GetPosition() + b.Velocity * dt);
        // Switching the object off in the same step that uses up its Life keeps the two in
        // agreement, so Fire can go by Life alone.
        if (b.Life <= 0.0f) b.Body->GetGameObject().SetActive(false);
    }
    if (!_blood.empty() && _time >= _nextSplash && _crowd.Size() > 0) {
        // A linear congruential step that relies on unsigned wrap-around. The low bits of such a
        // generator repeat after short cycles, so the lines below shift them away before taking a
        // remainder.
        _rng = _rng * 1664525u + 1013904223u;
        ParticleSystem* splash = _blood[(_rng >> 8) % _blood.size()];
        // On one of the inner ring, at chest height.
        float a = float((_rng >> 12) % 628) / 100.0f;
        // The remainder gives 0 to 6.27 radians, just under a full turn: 157 becomes 1.57 and
        // lands near x = 0, z = 9. The 9 m match Spawn's default innerRadius, so changing one
        // calls for changing the other. No zombie's actual position is looked up.
        splash->GetTransform().SetPosition({std::cos(a) * 9.0f, 1.2f, std::sin(a) * 9.0f});
        splash->Play();
        _nextSplash = _time + 0.2f;
    }
}

}  // namespace Showcase
