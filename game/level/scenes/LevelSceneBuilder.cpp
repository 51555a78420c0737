// Builds a level scene from its data: the level root with its views, the sun, the tiled ground
// and the props with their static colliders (merged into a few draws where a renderer runs),
// the spawn points, the enemy pools of the level's mix and the navigation mesh baked from the
// colliders.

#include "engine/anim/GltfLoader.h"
#include "engine/anim/ModelNodeTree.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModel.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatching.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Json.h"
#include "game/config/PrefabCatalog.h"
#include "game/core/ComponentPoolFactory.h"
#include "game/core/GameCaches.h"
#include "game/level/LevelView.h"
#include "game/level/enemy/BloodDecals.h"
#include "game/level/enemy/EnemyHitReaction.h"
#include "game/level/enemy/EnemyModuleView.h"
#include "game/level/scenes/LevelAtmosphere.h"
#include "game/level/scenes/LevelNavMesh.h"
#include "game/level/scenes/LevelScenes.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <map>

namespace Game::Level::Scenes {

namespace {

using Engine::GameObject;
using Engine::Transform;

using Box = Core::ModelBox;

// The rest-pose bounds of a rigid model in its root's frame: every primitive of every node,
// through the nodes' placements below the root.
Box MeasureModel(const std::string& model) {
    const auto asset =
        Engine::Anim::GltfLoader::Load(Engine::Resources::ResolvePath("models/" + model + ".glb").string());
    glm::vec3 lo(1e9f), hi(-1e9f);
    std::vector<glm::mat4> matrices(asset->Nodes.size(), glm::mat4(1.0f));
    for (std::size_t i = 0; i < asset->Nodes.size(); ++i) {
        const auto& node = asset->Nodes[i];
        // Nodes come parents first; the root's own placement is the prop's, set by the builder.
        if (node.Parent >= 0) {
            const glm::mat4 local = glm::translate(glm::mat4(1.0f), node.Translation) *
                                    glm::mat4_cast(node.Rotation) * glm::scale(glm::mat4(1.0f), node.Scale);
            matrices[i] = matrices[static_cast<std::size_t>(node.Parent)] * local;
        }
        if (node.Mesh < 0) continue;
        for (const auto& primitive : asset->Meshes[static_cast<std::size_t>(node.Mesh)].Primitives)
            for (const glm::vec3& p : primitive.Positions) {
                const glm::vec3 w(matrices[i] * glm::vec4(p, 1.0f));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
    }
    if (lo.x > hi.x) lo = hi = glm::vec3(0.0f);
    return {(lo + hi) * 0.5f, glm::max(hi - lo, glm::vec3(0.05f))};
}

// Measured once per model while the game's services run.
const Box& ModelBox(const std::string& model) {
    return Core::GameCaches::Get().ModelBoxes.Get(model, [&] { return MeasureModel(model); });
}

// Builds the model's nodes under the parent and overwrites the root node's own position and
// rotation with the given ones. Without a running renderer the nodes exist but draw nothing, so a
// scene can be built for its colliders alone.
GameObject& PlaceModel(const std::string& model, const glm::vec3& position, float yaw, Transform& parent) {
    const std::string path = Engine::Resources::ResolvePath("models/" + model + ".glb").string();
    std::vector<Transform*> nodes;
    GameObject& object = Engine::CreateModelNodeTree(*Engine::Anim::GltfLoader::Load(path), &parent, &nodes);
    if (Engine::Renderer::Current()) Engine::RenderModel::Get(path)->AddRenderers(nodes);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    return object;
}

void BuildSun(const LevelLook& look, Transform& root, GameObject*& sunOut) {
    GameObject& sun = GameObject::Create("Sun", &root);
    sun.GetTransform().SetEulerAngles(look.SunEuler);
    auto& light = sun.AddComponent<Engine::Light>();
    light.Color = look.SunColor;
    light.Intensity = look.SunIntensity;
    light.ShadowStrength = look.ShadowStrength;
    sunOut = &sun;
}

// Beyond the map the ground goes on, flat and in the colour of the map's edge, kApron metres on
// every side: a camera backed away for a long gun, or a wide screen, sees land to the fog, never
// the void. It is drawn only: nothing stands or walks on it.
constexpr float kApron = 24.0f;

glm::vec4 ApronColour(const LevelSceneData& data) {
    std::map<std::string, int> counts;
    const std::size_t rows = data.Tiles.size();
    for (std::size_t row = 0; row < rows; ++row)
        for (std::size_t column = 0; column < data.Tiles[row].size(); ++column)
            if (row == 0 || row + 1 == rows || column == 0 || column + 1 == data.Tiles[row].size())
                ++counts[data.Tiles[row][column]];
    std::string edge;
    int best = 0;
    for (const auto& [model, count] : counts)
        if (count > best) best = count, edge = model;
    if (edge.find("Asphalt") != std::string::npos) return {0.16f, 0.16f, 0.17f, 1.0f};
    if (edge.find("Dirt") != std::string::npos) return {0.36f, 0.24f, 0.15f, 1.0f};
    return {0.2f, 0.42f, 0.13f, 1.0f};  // grass
}

void BuildApron(const LevelSceneData& data, Transform& root) {
    if (!Engine::Renderer::Current()) return;
    const glm::vec2 size = data.GroundSize() + glm::vec2(2.0f * kApron);
    GameObject& apron = GameObject::Create("GroundApron", &root);
    apron.GetTransform().SetPosition({0.0f, -0.03f, 0.0f});
    auto material = Engine::Material::Create("GroundApron", ApronColour(data));
    material->CastShadows = false;
    apron.AddComponent<Engine::MeshRenderer>(
        Engine::Mesh::Create(Engine::MeshBuilder::Plane(size, glm::vec4(1.0f)), "GroundApron"), material);
}

// The tiles, a slab under them for the ragdolls and the bake, and the props.
void BuildGround(const LevelSceneData& data, Transform& root, Engine::Nav::NavGeometry& geometry) {
    GameObject& ground = GameObject::Create("Ground", &root);
    // Row and column index the map just as TileCentre expects them, so the tile models land on the
    // grid centred on the origin.
    for (std::size_t row = 0; row < data.Tiles.size(); ++row)
        for (std::size_t column = 0; column < data.Tiles[row].size(); ++column)
            PlaceModel(data.Tiles[row][column], data.TileCentre(row, column), 0.0f, ground.GetTransform());
    const glm::vec2 size = data.GroundSize();
    GameObject& slab = GameObject::Create("GroundCollider", &root);
    // One unit thick and centred at -0.5, so its top lies at y = 0, the height of the tile
    // centres.
    slab.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    slab.AddComponent<Engine::BoxCollider>(glm::vec3(size.x, 1.0f, size.y));
    // The same slab as half extents: a 40 x 60 ground gives the collider (40, 1, 60) and this box
    // (20, 0.5, 30). The two must change together, or physics and navigation disagree about the
    // floor.
    geometry.AddBox({0.0f, -0.5f, 0.0f}, {size.x * 0.5f, 0.5f, size.y * 0.5f});

    // Hangs under Ground so that the Combine call at the end takes in the props as well.
    GameObject& props = GameObject::Create("Props", &ground.GetTransform());
    for (const PropPlacement& prop : data.Props) {
        GameObject& object = PlaceModel(prop.Model, prop.Position, prop.Yaw, props.GetTransform());
        // A prop that isn't solid is only scenery: it gets no collider and leaves no hole in the
        // navigation mesh.
        if (!prop.Solid) continue;
        const Box& box = ModelBox(prop.Model);
        auto& collider = object.AddComponent<Engine::BoxCollider>(box.Size);
        // A model's origin needn't be the middle of its bounds, so the collider is shifted to the
        // box centre.
        collider.SetCenter(box.Center);
        const glm::quat rotation = object.GetTransform().GetRotation();
        // The obstacle is given in world space, so the box centre is turned with the prop before
        // its position is added. A prop at (10, 0, 4) turned by 180 degrees with box centre (1,
        // 0.5, 0) gives (9, 0.5, 4).
        geometry.AddObstacle(object.GetTransform().GetPosition() + rotation * box.Center, box.Size * 0.5f,
                             rotation);
    }
    // Nothing here moves: the whole ground and its props are a few draws.
    if (Engine::Renderer::Current()) Engine::StaticBatching::Combine(ground);
}

// Checks the catalogue kind before instantiating, so a wrong name in the level data fails with its
// source and JSON pointer, such as /Enemies/2.
Engine::GameObject& Template(const std::string& prefab, const LevelSceneData& data, const std::string& at,
                             Transform& templates) {
    if (Config::PrefabCatalog::KindOf(prefab) != Config::PrefabCatalog::kEnemy)
        throw Engine::JsonError(data.Source, at,
                                "\"" + prefab + "\" is not an enemy template of assets/Prefabs");
    return Engine::Instantiate(prefab, &templates);
}

// One pool per entry of the mix, each of PoolSize idle copies of its variety's template.
std::vector<UI::Pool::ComponentPoolFactory*> Pools(const std::vector<std::string>& kinds, const char* member,
                                                   const LevelSceneData& data, Transform& templates,
                                                   Transform& pools, Transform& content) {
    std::vector<UI::Pool::ComponentPoolFactory*> out;
    std::map<std::string, GameObject*> made;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // A reference into the map, so the assignment below also stores the template. Kinds A, B,
        // A make two templates but three pools, the first and third sharing A's.
        GameObject*& original = made[kinds[i]];
        if (!original)
            original =
                &Template(kinds[i], data, std::string("/") + member + "/" + std::to_string(i), templates);
        GameObject& holder = GameObject::Create(kinds[i] + " Pool", &pools);
        out.push_back(
            &holder.AddComponent<UI::Pool::ComponentPoolFactory>(original, data.PoolSize, &content, &pools));
    }
    // Keeps the order of the mix: pool i belongs to kinds[i], repeats included.
    return out;
}

}  // namespace

Engine::GameObject& BuildLevelScene(const LevelSceneData& data, const LevelBuildOptions& options) {
    GameObject& root = GameObject::Create(data.Name);
    Transform& at = root.GetTransform();
    GameObject* sun = nullptr;
    BuildSun(data.Look, at, sun);
    Engine::Nav::NavGeometry geometry;
    BuildGround(data, at, geometry);
    BuildApron(data, at);

    GameObject& spawns = GameObject::Create("SpawnPoints", &at);
    for (std::size_t i = 0; i < data.SpawnPoints.size(); ++i)
        GameObject::Create("Spawn " + std::to_string(i), &spawns.GetTransform())
            .GetTransform()
            .SetPosition(data.SpawnPoints[i]);

    // Templates stay switched off: only their pooled copies ever play.
    GameObject& templates = GameObject::Create("Templates", &at);
    templates.SetActive(false);
    GameObject& pools = GameObject::Create("Pools", &at);
    GameObject& enemies = GameObject::Create("Enemies", &at);
    auto regular = Pools(data.Enemies, "Enemies", data, templates.GetTransform(), pools.GetTransform(),
                         enemies.GetTransform());
    auto sub = Pools(data.SubEnemies, "SubEnemies", data, templates.GetTransform(), pools.GetTransform(),
                     enemies.GetTransform());

    root.AddComponent<LevelAtmosphere>(data.Look);
    CameraBounds drawn;
    drawn.Extents = {data.GroundSize().x * 0.5f + kApron, 0.0f, data.GroundSize().y * 0.5f + kApron};
    root.AddComponent<LevelView>(sun, &spawns.GetTransform(), data.Bounds, drawn);
    root.AddComponent<Enemy::EnemyModuleView>(std::move(regular), std::move(sub));
    GameObject& blood = GameObject::Create("Blood", &at);
    blood.AddComponent<Enemy::BloodDecals>();
    blood.AddComponent<Enemy::EnemyHitReactionDriver>();
    Engine::Nav::NavMeshSettings nav;
    nav.AgentRadius = 0.4f;
    const std::filesystem::path cache =
        !options.UseNavCache
            ? std::filesystem::path()
            : (options.NavCacheFolder.empty() ? LevelNavMesh::DefaultCacheFolder() : options.NavCacheFolder);
    root.AddComponent<LevelNavMesh>(data.Name, std::move(geometry), nav, cache, &spawns.GetTransform(),
                                    options.UseShippedNavMesh);
    return root;
}

}  // namespace Game::Level::Scenes
