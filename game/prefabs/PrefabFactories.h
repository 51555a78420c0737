#pragma once
// Registers the factories of the game's template kinds with the engine's prefab registry, so
// Engine::Instantiate("ZombieWalker") builds the whole tree its description names: model,
// sockets, animator with its layers, navigation agent (off: a pooled or cloned unit is placed,
// not slid from where its template stood), ragdoll with its death push, health bar, sounds,
// muzzle flash, trail, blood effect.
//
//   Game::Prefabs::RegisterPrefabFactories({.PlayerWalkSpeed = config.PlayerWalkSpeed});
//   Game::Config::PrefabCatalog::LoadAll();
//   Engine::GameObject& zombie = Engine::Instantiate("ZombieWalker", &poolNode);
//
// Models are drawn only where a renderer runs; headless without one, the trees are the same
// without their renderers.

namespace Game::Prefabs {

struct FactorySettings {
    // The character's speed at full joystick deflection (GameConfig.PlayerWalkSpeed): its walk
    // is played at the rate that keeps its feet planted at this speed.
    float PlayerWalkSpeed = 6.0f;
};

void RegisterPrefabFactories(const FactorySettings& settings = {});

}  // namespace Game::Prefabs
