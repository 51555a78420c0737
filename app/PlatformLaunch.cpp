/*
 * Starts a run on the platform's login scene, with the game's scenes registered behind it, and
 * owns the platform services that the login scene is built on.
 */
#include "app/PlatformLaunch.h"

#include <memory>

#include "app/Launch.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/BuildList.h"
#include "services/scene/PlatformScene.h"

namespace App {

namespace {

// Kept at file scope because the scene builder uses it by reference after SetupPlatform's locals
// are gone.
std::unique_ptr<Services::Scene::PlatformServices> gServices;

}  // namespace

void SetupPlatform(const Engine::LaunchOptions& options) {
    const std::filesystem::path dataDir =
        options.DataDir.empty() ? Engine::DefaultDataDirectory() : options.DataDir;
    // Must precede LoadScene, since the builder dereferences gServices. If reading the settings
    // throws, no scene has been registered yet.
    gServices = Services::Scene::MakeLocalPlatformServices(
        Services::Platform::LoadPlatformSettings(Services::Platform::PlatformSettingsFile(dataDir)));
    Engine::SceneManager::RegisterScene(
        0, "Platform", [](Engine::Scene& scene) { Services::Scene::BuildPlatformScene(scene, *gServices); });
    // The login loads build index 1, the game scene; the game's levels follow it.
    Game::Scenes::RegisterBuildList(1);
    Engine::SceneManager::LoadScene(0, Engine::LoadSceneMode::Single);
}

void TeardownPlatform() { gServices.reset(); }

}  // namespace App
