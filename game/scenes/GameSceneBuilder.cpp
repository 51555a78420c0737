/*
 * Builds the game scene in code from the numbers in GameSceneLayout: cameras, menu, settings,
 * joystick, level HUD and prompts. Build creates the GameView first, because the later steps store
 * what they make in it, either in its Huds list or in a field of its own. A typical step creates
 * the widgets, adds the view component, writes the widgets' pointers into the view's fields and
 * leaves the result inactive until the running game shows it. Order matters in places: the camera
 * rig comes before the menu camera, the button bar before the code that takes an icon from it, and
 * the start behaviour last.
 */
#include "game/scenes/GameSceneBuilder.h"

#include "game/scenes/LevelHudBuilder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObjects.h"
#include "engine/ui/UISystem.h"
#include "game/GameStartBehaviour.h"
#include "game/audio/MusicPlayer.h"
#include "game/config/MainMenuHud.h"
#include "game/core/Log.h"
#include "game/core/ui/GameView.h"
#include "game/joystick/Joystick.h"
#include "game/level/camera/CameraController.h"
#include "game/level/weapon/WeaponModuleSetup.h"
#include "game/level/weapon/WeaponModuleView.h"
#include "game/scenes/ConfirmWindowBuilder.h"
#include "game/scenes/ShopWindowsBuilder.h"
#include "game/scenes/WeaponSwitcherScene.h"
#include "game/ui/IconImage.h"
#include "game/ui/SafeArea.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/SlotGrid.h"
#include "game/ui/UiKit.h"
#include "game/ui/hud/ButtonAnimation.h"
#include "game/ui/hud/ButtonMainMenuView.h"
#include "game/ui/hud/CharacterPreview.h"
#include "game/ui/hud/LevelSlotView.h"
#include "game/ui/hud/MenuButtons.h"
#include "game/ui/hud/MenuHudView.h"
#include "game/ui/hud/PlayerHudView.h"
#include "game/ui/hud/SettingsHudView.h"
#include "game/ui/hud/WeaponHudView.h"
#include "game/ui/hud/WorldHudView.h"

#include <exception>
#include <memory>

namespace Game::Scenes {

using namespace Engine::UI;
using namespace Game::UI::Hud;
namespace Objects = Engine::UI::UIObjects;
using UiKit::kCream;
using UiKit::kMuted;

namespace {

// Darkens the screen behind the settings panel and the picture of a locked level slot.
constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.55f};

// Canvas sorting: the menu under the joystick under the settings panel under the cash prompt.
constexpr int kMenuCanvasOrder = 0;
constexpr int kJoystickCanvasOrder = 5;
constexpr int kSettingsCanvasOrder = 20;
constexpr int kPromptCanvasOrder = 30;
// Above every window of the menu and the level: it asks about what one of them started.
constexpr int kConfirmCanvasOrder = 40;

// The layout keeps its pairs as plain arrays; the UI calls take vectors.
glm::vec2 Vec(const std::array<float, 2>& a) { return {a[0], a[1]}; }

// While the menu camera is on, the preview stands in a neutral studio whatever level ran before:
// the ambient light the game started with and no fog (fog's distance is measured from the
// camera, a screen's width away). The level's own values come back when the menu closes. The
// level camera rests meanwhile: the menu's picture covers the whole screen.
class MenuStage : public Engine::Behaviour {
public:
    // The studio light is whatever RenderSettings holds at this moment, so the stage has to be
    // constructed before a level changes the ambient colours. A null camera is accepted: the stage
    // then handles only the fog and the light.
    explicit MenuStage(Engine::Camera* levelCamera)
        : _levelCamera(levelCamera),
          _studioSky(Engine::RenderSettings::AmbientSky),
          _studioGround(Engine::RenderSettings::AmbientGround) {}

protected:
    // The current values are saved before they are overwritten; the other way round, the studio's
    // would be saved and the level would come back without its fog. They are saved anew at each
    // enabling, so the menu can open over a different level every time.
    void OnEnable() override {
        _fogBefore = Engine::RenderSettings::FogEnabled;
        _skyBefore = Engine::RenderSettings::AmbientSky;
        _groundBefore = Engine::RenderSettings::AmbientGround;
        Engine::RenderSettings::FogEnabled = false;
        Engine::RenderSettings::AmbientSky = _studioSky;
        Engine::RenderSettings::AmbientGround = _studioGround;
        if (Engine::Camera* camera = _levelCamera.Get()) camera->SetEnabled(false);
    }
    // Puts back what OnEnable saved, so fog or ambient light set while the menu is on is lost
    // here. The level camera is switched on whatever its state was before the menu opened.
    void OnDisable() override {
        Engine::RenderSettings::FogEnabled = _fogBefore;
        Engine::RenderSettings::AmbientSky = _skyBefore;
        Engine::RenderSettings::AmbientGround = _groundBefore;
        if (Engine::Camera* camera = _levelCamera.Get()) camera->SetEnabled(true);
    }

private:
    // Looked up through Get() at each use and tested, so enabling and disabling still work when
    // there is no camera to switch.
    Engine::Handle<Engine::Camera> _levelCamera;
    glm::vec3 _studioSky, _studioGround;
    glm::vec3 _skyBefore{0.0f}, _groundBefore{0.0f};
    bool _fogBefore = true;
};

// A missing or unreadable sound does not stop the scene from being built: the failure is logged
// and the menu gets a null clip, which users of _clickSound have to expect.
std::shared_ptr<const Engine::Audio::AudioClip> LoadClick() {
    try {
        return Engine::Audio::AudioClip::Load(Engine::Resources::ResolvePath("sounds/ui_click.wav"));
    } catch (const std::exception& error) {
        Game::Log::Warning(std::string("The menu has no click sound: ") + error.what());
        return nullptr;
    }
}

}  // namespace

// The layout is loaded anew for each build of the scene. The builder is a temporary that is gone
// when Build returns, so nothing it creates may keep a reference to it or to its layout.
void BuildGameScene(Engine::Scene&) { GameSceneBuilder(GameSceneLayout::Load()).Build(); }

void GameSceneBuilder::Build() {
    // The widgets draw with the UI theme's sprites; the first build of the run loads it.
    Engine::UI::UISystem& ui = Engine::UI::UISystem::Get();
    // The "Panel" sprite stands for the whole theme: if it is found, the theme counts as loaded.
    // If the theme's sprite were renamed, the theme would be loaded again on each build.
    if (!ui.Sprites().Find("Panel")) ui.LoadTheme();
    UiKit::UseThemeTextColors();
    // The keyboard and gamepad focus: the slot frame in teal (the chosen slot is orange), a
    // little see-through so that the button's own colour shows under its label.
    ui.Focus().SetHighlightSprite("SlotHighlight", {0.45f, 0.95f, 1.0f, 0.85f}, 6.0f);
    // The entry object is the first root, so it is taken down first when the scene goes, while
    // the views its states let go of still exist.
    Engine::GameObject& entry = Engine::GameObject::Create(kEntryName);
    // Has to exist before the first Build step below, since they write to it through _gameView
    // without a test.
    _gameView = &entry.AddComponent<Game::UI::GameView>();
    entry.AddComponent<Game::Audio::MusicPlayer>();

    // The rig goes first because BuildMenuCamera takes the level camera from the controller made
    // here. Swapped, the menu's stage would get a null camera, and the level camera would go on
    // drawing under the menu.
    BuildCameraRig();
    Engine::GameObject& menuCamera = BuildMenuCamera();
    BuildMenuCanvas(menuCamera);
    BuildSettings();
    // A second, short-lived ShopWindowsBuilder; the one in BuildMenuCanvas is separate, and the
    // two have only the GameView and the bar height in common.
    ShopWindowsBuilder(*_gameView, _layout.ButtonBarHeight).BuildCashPrompt(kPromptCanvasOrder);
    BuildJoystick();
    LevelHudBuilder(*_gameView, Vec(_layout.ReferenceResolution)).Build();
    BuildWeaponSwitcher(*_gameView, Vec(_layout.ReferenceResolution));
    BuildConfirmWindow(*_gameView, Vec(_layout.ReferenceResolution), kConfirmCanvasOrder);
    BuildOffScreenMarkers(*_gameView, Vec(_layout.ReferenceResolution));
    Game::UI::SaveNotice::Build();
    // The weapon module's bullet pools (in BulletIndex order) and target marker.
    Game::Level::Weapon::AddWeaponModuleView(entry, {"BulletRound", "BulletTracer"}, 24).DamageNumbers =
        &BuildDamageNumbers(Vec(_layout.ReferenceResolution));

    // Last, once every view it registers exists (the joystick runs first by its order anyway).
    entry.AddComponent<Game::GameStartBehaviour>();
}

// The layout's position and angles are the camera's pose relative to the rig. The controller sits
// on the rig and is handed the camera, so the rig can travel while the camera keeps its offset.
void GameSceneBuilder::BuildCameraRig() {
    Engine::GameObject& rig = Engine::GameObject::Create("CameraRig");
    Engine::GameObject& cameraObject = Engine::GameObject::Create("MainCamera", &rig.GetTransform());
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    // Every layer except the preview's. If that layer were 3, 1u << 3 is 8 and the complement
    // clears just bit 3. The menu camera uses the opposite mask, so a previewed model never shows
    // up in the level's picture.
    camera.SetCullingMask(~(1u << CharacterPreview::kPreviewLayer));
    const LevelCameraLayout& pose = _layout.LevelCamera;
    cameraObject.GetTransform().SetLocalPosition({pose.Position[0], pose.Position[1], pose.Position[2]});
    cameraObject.GetTransform().SetLocalEulerAngles({pose.Euler[0], pose.Euler[1], pose.Euler[2]});
    camera.SetFieldOfView(pose.FieldOfView);
    camera.SetClipPlanes(pose.ClipPlanes[0], pose.ClipPlanes[1]);
    const auto& c = _layout.BackgroundColor;
    camera.SetBackgroundColor({c[0], c[1], c[2], c[3]});
    // ShakeSettings is filled by position, so vibrato, duration and strength must stay in this
    // order.
    const CameraShakeLayout& shake = _layout.CameraShake;
    auto& controller = rig.AddComponent<Game::Level::CameraController>(
        &camera, Game::Level::ShakeSettings{shake.Vibrato, shake.Duration, shake.Strength});
    controller.SetEnabled(false);  // a level's run follows the character with it
    _gameView->CameraController = &controller;
}

// Call it after BuildCameraRig. The object is switched off once its parts are on it, and it is
// returned so that the menu can find its Camera component.
Engine::GameObject& GameSceneBuilder::BuildMenuCamera() {
    Engine::GameObject& object = Engine::GameObject::Create("MenuCamera");
    auto& camera = object.AddComponent<Engine::Camera>();
    // With an orthographic camera the preview's size does not depend on its distance. The clip
    // range is long because the preview stands about a screen's width away, counted in
    // canvas-sized units.
    camera.SetOrthographic(true);
    camera.SetClipPlanes(1.0f, 4000.0f);
    camera.SetCullingMask(1u << CharacterPreview::kPreviewLayer);
    camera.SetShadows(false);
    const auto& c = _layout.BackgroundColor;
    camera.SetBackgroundColor({c[0], c[1], c[2], c[3]});
    object.AddComponent<Engine::AudioSource>();
    // The stage shares the camera's object, so turning that object on and off is all it takes to
    // switch the studio look and the level camera.
    object.AddComponent<MenuStage>(_gameView->CameraController ? _gameView->CameraController->Camera()
                                                               : nullptr);
    // As a child of the menu camera the light goes off with it and does not light a level.
    Engine::GameObject& light = Engine::GameObject::Create("MenuLight", &object.GetTransform());
    const auto& e = _layout.MenuLightEuler;
    light.GetTransform().SetLocalEulerAngles({e[0], e[1], e[2]});
    auto& sun = light.AddComponent<Engine::Light>();
    sun.Shadows = false;
    object.SetActive(false);  // on while the menu shows
    return object;
}

// Content that must keep clear of notches and rounded corners goes into the returned rectangle;
// backdrops and the preview picture stay on the parent and reach the screen's edges.
RectTransform& GameSceneBuilder::SafeAreaOf(RectTransform& parent) {
    RectTransform& area = Objects::CreateRect("SafeArea", parent);
    area.Stretch();
    area.GetGameObject().AddComponent<Game::UI::SafeArea>();
    return area;
}

// The key serves as the object's name as well as the text to translate. The alignment is a
// TextAnchor passed as an int, which is why callers cast it.
Text& GameSceneBuilder::Caption(RectTransform& parent, const char* key, int fontSize, int alignment) {
    return Objects::CreateLocalizedText(key, parent, key, fontSize, static_cast<TextAnchor>(alignment),
                                        kCream);
}

// Builds the menu from back to front: the preview picture, then the windows, then the overlay with
// the button bar. The shops' contents are made along the way, and the whole menu is switched off
// at the end.
void GameSceneBuilder::BuildMenuCanvas(Engine::GameObject& menuCamera) {
    Canvas& canvas = Objects::CreateCanvas("MenuCanvas", Vec(_layout.ReferenceResolution));
    canvas.SetSortingOrder(kMenuCanvasOrder);
    RectTransform& root = canvas.GetRectTransform();

    RectTransform& menuRect = Objects::CreateRect("MainMenu", root);
    menuRect.Stretch();
    auto& menu = menuRect.GetGameObject().AddComponent<MenuButtons>();
    menu._canvas = &canvas;
    menu._camera = menuCamera.GetComponent<Engine::Camera>();
    menu._clickSound = LoadClick();
    _gameView->mainMenuHudView = &menu;

    // The menu camera's picture, behind the windows; the texture comes with the menu.
    RawImage& preview = Objects::CreateRawImage("Preview", menuRect);
    // The picture fills the screen at its own aspect ratio, and what sticks out is cut off: a 16:9
    // picture in a 1600 x 1200 parent becomes about 2133 x 1200. It takes no taps, so it cannot
    // block the widgets.
    preview.GetRectTransform().Stretch();
    preview.SetRaycastTarget(false);
    auto& fitter = preview.GetGameObject().AddComponent<AspectRatioFitter>();
    fitter.SetAspectMode(AspectRatioFitter::AspectMode::EnvelopeParent);
    menu._previewImage = &preview;
    preview.GetGameObject().SetActive(false);

    RectTransform& windows = Objects::CreateRect("Windows", menuRect);
    windows.Stretch();
    RectTransform& playerWindow = BuildWindow(windows, "PlayerWindow");
    RectTransform& weaponWindow = BuildWindow(windows, "WeaponWindow");
    RectTransform& worldWindow = BuildWindow(windows, "WorldWindow");
    // Player, weapon, world: the same order as the entries in BuildButtonBar, whose buttons are
    // indexed by MainMenuHud. Change the order in all of these places together.
    menu._menuWindows = {&playerWindow, &weaponWindow, &worldWindow};

    // A window and the content inside it are two objects, and both start inactive, so both have to
    // be on before a view can be seen.
    auto content = [](RectTransform& window) -> RectTransform& {
        RectTransform& view = Objects::CreateRect("Content", window);
        view.Stretch();
        return view;
    };
    RectTransform& playerContent = content(playerWindow);
    auto& playerView = playerContent.GetGameObject().AddComponent<PlayerHudView>();
    // One builder serves both shops. BuildPreviewWindow is an argument of the calls below and so
    // runs first: the heading and the spawn place exist before the shop's own widgets are added to
    // the area it returns.
    ShopWindowsBuilder shops(*_gameView, _layout.ButtonBarHeight);
    shops.BuildCharacterShop(
        playerView, BuildPreviewWindow(playerView, playerContent, "Characters", _layout.CharacterPreview));
    RectTransform& weaponContent = content(weaponWindow);
    auto& weaponView = weaponContent.GetGameObject().AddComponent<WeaponHudView>();
    shops.BuildWeaponShop(weaponView,
                          BuildPreviewWindow(weaponView, weaponContent, "Weapons", _layout.WeaponPreview));
    BuildWorldWindow(worldWindow);

    RectTransform& overlay = SafeAreaOf(menuRect);
    BuildButtonBar(menu, overlay);
    // Must follow BuildButtonBar, which fills _menuButtons; before it the list is empty and the
    // index out of range. The player view thereby shares the icon on its tab. If the icon were not
    // a RawImage, the cast would give null.
    playerView._tabIcon =
        dynamic_cast<RawImage*>(menu._menuButtons[static_cast<std::size_t>(MainMenuHud::PlayerHud)]->_icon);
    // The counters hang under the canvas root and not under the menu, so switching the menu off
    // does not hide them.
    BuildCounters(SafeAreaOf(root));
    menuRect.GetGameObject().SetActive(false);
}

RectTransform& GameSceneBuilder::BuildWindow(RectTransform& windows, const char* name) {
    RectTransform& window = Objects::CreateRect(name, windows);
    window.Stretch();
    window.GetGameObject().SetActive(false);
    return window;
}

// The part the two shops have in common: it registers the view, adds the heading and the spot for
// the model, and returns the safe area for the shop's widgets. The content is already inactive on
// return, so those widgets are added to a switched-off tree.
RectTransform& GameSceneBuilder::BuildPreviewWindow(PreviewHudView& view, RectTransform& content,
                                                    const char* title, const PreviewPlace& place) {
    _gameView->Huds.push_back(&view);
    RectTransform& area = SafeAreaOf(content);
    Text& heading = Caption(area, title, _layout.TitleFontSize, static_cast<int>(TextAnchor::UpperLeft));
    heading.GetRectTransform().Place({0, 1}, {0, 1}, {56, -36}, {900, 80});
    // Marks a point and draws nothing; its pivot is at the bottom centre, so the layout's position
    // is where the model's spot has its lower edge.
    RectTransform& spawn = Objects::CreateRect("SpawnPlace", area);
    spawn.Place(Vec(place.Anchor), {0.5f, 0.0f}, Vec(place.Position), {10, 10});
    view._spawnPlace = &spawn.GetTransform();
    content.GetGameObject().SetActive(false);
    return area;
}

void GameSceneBuilder::BuildWorldWindow(RectTransform& window) {
    RectTransform& viewRect = Objects::CreateRect("Content", window);
    viewRect.Stretch();
    auto& view = viewRect.GetGameObject().AddComponent<WorldHudView>();
    _gameView->Huds.push_back(&view);
    RectTransform& area = SafeAreaOf(viewRect);
    Text& heading = Caption(area, "Levels", _layout.TitleFontSize, static_cast<int>(TextAnchor::UpperLeft));
    heading.GetRectTransform().Place({0, 1}, {0, 1}, {56, -36}, {700, 80});

    Engine::UI::Button& settings =
        UiKit::LocalizedButton(area, "SettingsButton", "Settings", "ButtonSlate", 32);
    // Lines the button up with the counters, which share its height and top margin. The counters
    // end 32 from the right edge, so with a width of 480 they begin at 512; the button's right
    // edge at 480 + 64 = 544 leaves a gap of 32.
    settings.GetComponent<RectTransform>()->Place({1, 1}, {1, 1}, {-_layout.CountersSize[0] - 64, -28},
                                                  {260, _layout.CountersSize[1]});
    view._settingsButton = &settings;

    const LevelSlotsLayout& slots = _layout.LevelSlots;
    RectTransform& container = Objects::CreateRect("LevelGrid", area);
    // Anchored to all four corners, the grid grows with the screen; the offsets keep it above the
    // button bar and slots.Top below the upper edge.
    container.SetAnchors({0, 0}, {1, 1});
    container.SetOffsets({0, _layout.ButtonBarHeight}, {0, -slots.Top});
    container.GetGameObject().AddComponent<Game::UI::SlotGrid>(slots.Columns, Vec(slots.Size),
                                                               Vec(slots.Spacing));
    view._container = &container;
    // The template is a child of the area and not of the grid, so the grid does not count it as
    // one of its slots.
    view._levelSlotPrefab = &BuildLevelSlotTemplate(area);
    viewRect.GetGameObject().SetActive(false);
}

LevelSlotView& GameSceneBuilder::BuildLevelSlotTemplate(RectTransform& parent) {
    Image& frame = Objects::CreateImage("LevelSlot", parent, "SlotFrame");
    frame.GetRectTransform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, Vec(_layout.LevelSlots.Size));
    RectTransform& slot = frame.GetRectTransform();
    auto& button = frame.GetGameObject().AddComponent<Engine::UI::Button>();
    frame.GetGameObject().AddComponent<ButtonAnimation>();

    RawImage& icon = Objects::CreateRawImage("Icon", slot);
    // The icon keeps 24 from the sides and ends 70 above the bottom, just over the label, which
    // takes the strip from 12 to 66.
    icon.GetRectTransform().SetAnchors({0, 0}, {1, 1});
    icon.GetRectTransform().SetOffsets({24, 70}, {-24, -18});
    icon.SetRaycastTarget(false);
    Text& label = Objects::CreateText("Label", slot, "", 34, TextAnchor::MiddleCenter, kCream);
    label.GetRectTransform().SetAnchors({0, 0}, {1, 0});
    label.GetRectTransform().SetOffsets({16, 12}, {-16, 66});
    label.SetBestFit(true, 18, 34);
    label.SetRaycastTarget(false);

    // Made after the icon and the label so that it covers them; the inset of 6 leaves the frame's
    // rim visible.
    Image& locked = Objects::CreateImage("LockedPanel", slot, "", kShade);
    locked.GetRectTransform().Stretch(6, 6, 6, 6);
    locked.SetRaycastTarget(false);
    RectTransform& lockedRect = locked.GetRectTransform();
    Text& lockedTitle = Caption(lockedRect, "Locked", 34, static_cast<int>(TextAnchor::MiddleCenter));
    lockedTitle.GetRectTransform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 62}, {380, 50});
    Text& info = Objects::CreateText("InfoText", lockedRect, "", 56, TextAnchor::MiddleCenter, kCream);
    info.GetRectTransform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {380, 70});
    Text& needed = Caption(lockedRect, "Kills to unlock", 26, static_cast<int>(TextAnchor::MiddleCenter));
    needed.GetRectTransform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -52}, {390, 44});
    needed.SetColor(kMuted);
    needed.SetBestFit(true, 16, 26);
    // Widgets lying on the frame give up their taps, as otherwise they would catch those meant for
    // the button on the frame.
    for (Text* text : {&lockedTitle, &info, &needed}) text->SetRaycastTarget(false);

    auto& view = frame.GetGameObject().AddComponent<LevelSlotView>();
    view._button = &button;
    view._icon = &icon;
    view._labelText = &label;
    view._lockedPanel = &locked.GetGameObject();
    view._infoText = &info;
    frame.GetGameObject().SetActive(false);  // a template: the window makes its slots from it
    return view;
}

void GameSceneBuilder::BuildButtonBar(MenuButtons& menu, RectTransform& safeArea) {
    RectTransform& bar = Objects::CreateRect("ButtonBar", safeArea);
    bar.SetAnchors({0, 0}, {1, 0});
    bar.SetPivot({0.5f, 0.0f});
    bar.SetOffsets({0, 0}, {0, _layout.ButtonBarHeight});
    menu._buttonsHolder = &bar.GetGameObject();

    struct Entry {
        const char* name;
        const char* key;
        const char* icon;
        Engine::IconView view;
    };
    // The position in this array becomes the index in _menuButtons, so the entries must follow the
    // values of MainMenuHud.
    const Entry entries[] = {{"PlayerButton", "Characters", "SurvivorRanger", Engine::IconView::Front},
                             {"WeaponButton", "Weapons", "WeaponAssaultRifle", Engine::IconView::Side},
                             {"WorldButton", "Levels", "FenceWood", Engine::IconView::Front}};
    const float third = 1.0f / 3.0f;
    for (int i = 0; i < 3; ++i) {
        Image& background = Objects::CreateImage(entries[i].name, bar, "", ButtonMainMenuView::kOtherColor);
        // Button i runs from i/3 to (i+1)/3 of the bar, the middle one from 0.333 to 0.667. With
        // zero offsets the three fill the bar without gaps at any width.
        RectTransform& rect = background.GetRectTransform();
        rect.SetAnchors({third * static_cast<float>(i), 0}, {third * static_cast<float>(i + 1), 1});
        rect.SetOffsets({0, 0}, {0, 0});
        Engine::GameObject& object = background.GetGameObject();
        auto& button = object.AddComponent<Engine::UI::Button>();
        object.AddComponent<ButtonAnimation>();

        RawImage& icon = Objects::CreateRawImage("Icon", rect);
        icon.GetRectTransform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
        icon.SetRaycastTarget(false);
        Game::UI::ShowIcon(icon, Game::Config::ImageRef{entries[i].icon}, entries[i].view);
        Text& label = Caption(rect, entries[i].key, 30, static_cast<int>(TextAnchor::LowerCenter));
        label.GetRectTransform().SetAnchors({0, 0}, {1, 0});
        label.GetRectTransform().SetOffsets({8, 6}, {-8, 46});
        label.SetRaycastTarget(false);

        auto& view = object.AddComponent<ButtonMainMenuView>();
        view._button = &button;
        view._bgImage = &background;
        view._icon = &icon;
        view._labelText = &label;
        menu._menuButtons.push_back(&view);
    }
    bar.GetGameObject().SetActive(false);  // the menu shows it
}

void GameSceneBuilder::BuildCounters(RectTransform& safeArea) {
    Image& bar = Objects::CreateImage("Counters", safeArea, "PanelDark");
    bar.GetRectTransform().Place({1, 1}, {1, 1}, {-32, -28}, Vec(_layout.CountersSize));
    RectTransform& rect = bar.GetRectTransform();
    const float width = _layout.CountersSize[0];
    // The cash takes the left half and the kills the right. With a width of 480 the half is 240:
    // the cash icon runs from 16 to 86 and its text from 96 to 232, the kills icon from 250 to 316
    // and its text from 326 to 470.
    const float half = width * 0.5f;
    Image& cash = Objects::CreateImage("CashIcon", rect, "IconCash");
    cash.GetRectTransform().Place({0, 0.5f}, {0, 0.5f}, {16, 0}, {70, 70});
    Text& cashText = Objects::CreateText("Cash", rect, "0", 38, TextAnchor::MiddleLeft, kCream);
    cashText.GetRectTransform().Place({0, 0.5f}, {0, 0.5f}, {96, 2}, {half - 104, 64});
    // A long number shrinks from size 38 down to 20 before it runs out of room.
    cashText.SetBestFit(true, 20, 38);
    Image& kills = Objects::CreateImage("KillsIcon", rect, "IconKills");
    kills.GetRectTransform().Place({0, 0.5f}, {0, 0.5f}, {half + 10, 0}, {66, 66});
    Text& killsText = Objects::CreateText("Kills", rect, "0", 38, TextAnchor::MiddleLeft, kCream);
    killsText.GetRectTransform().Place({0, 0.5f}, {0, 0.5f}, {half + 86, 2}, {half - 96, 64});
    killsText.SetBestFit(true, 20, 38);

    auto& view = bar.GetGameObject().AddComponent<MenuHudView>();
    view._cashText = &cashText;
    view._enemiesKilledText = &killsText;
    _gameView->Huds.push_back(&view);
    bar.GetGameObject().SetActive(false);
}

void GameSceneBuilder::BuildSettings() {
    Canvas& canvas = Objects::CreateCanvas("SettingsCanvas", Vec(_layout.ReferenceResolution));
    canvas.SetSortingOrder(kSettingsCanvasOrder);
    RectTransform& root = canvas.GetRectTransform();

    // The backdrop takes every tap outside the panel: the panel is modal.
    Image& backdrop = Objects::CreateImage("SettingsHud", root, "", kShade);
    backdrop.GetRectTransform().Stretch();
    // The view sits on the backdrop itself, so hiding the view also removes the shade and stops it
    // from taking taps.
    auto& view = backdrop.GetGameObject().AddComponent<SettingsHudView>();
    _gameView->Huds.push_back(&view);

    const glm::vec2 size = Vec(_layout.SettingsPanelSize);
    Image& panel = Objects::CreateImage("Panel", backdrop.GetRectTransform(), "Panel");
    panel.GetRectTransform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    RectTransform& rect = panel.GetRectTransform();
    Text& heading = Caption(rect, "Settings", 52, static_cast<int>(TextAnchor::UpperLeft));
    heading.GetRectTransform().Place({0, 1}, {0, 1}, {48, -32}, {600, 70});

    // Ties a label to the field of the view that receives its dropdown. A new setting needs a
    // field in SettingsHudView and a line in the table; the loop does the rest.
    struct Row {
        const char* key;
        Dropdown* SettingsHudView::*field;
    };
    const Row rows[] = {{"Language", &SettingsHudView::_languageDropdown},
                        {"Music", &SettingsHudView::_musicDropdown},
                        {"Effects", &SettingsHudView::_effectsDropdown},
                        {"Frame rate", &SettingsHudView::_frameRateDropdown},
                        {"Render scale", &SettingsHudView::_renderScaleDropdown},
                        {"Screen shake", &SettingsHudView::_shakeDropdown},
                        {"Rumble", &SettingsHudView::_rumbleDropdown},
                        {"FPS counter", &SettingsHudView::_fpsDropdown}};
    // The rows start below the heading and the panel's lit top band, and keep clear of the
    // buttons at the bottom.
    float y = -166.0f;
    // Eight rows of 70 put the last at -166 - 7 * 70 = -656, and its dropdown ends at -689. The
    // shortcuts heading reaches 280 up from the bottom, so the panel must be at least 969 high;
    // one more row adds 70 to that.
    for (const Row& row : rows) {
        Text& label = Caption(rect, row.key, 34, static_cast<int>(TextAnchor::MiddleLeft));
        label.GetRectTransform().Place({0, 1}, {0, 0.5f}, {64, y}, {460, 60});
        label.SetBestFit(true, 18, 34);
        // The list of choices is left empty here. Label and dropdown hang from opposite sides of
        // the panel, but both have their pivot at mid-height, so the same y aligns them despite
        // their different heights.
        Dropdown& dropdown = Objects::CreateDropdown(std::string(row.key) + " choice", rect, {}, 30);
        dropdown.GetComponent<RectTransform>()->Place({1, 1}, {1, 0.5f}, {-64, y}, {420, 66});
        dropdown.itemHeight = 68.0f;
        dropdown.itemFontSize = 30;
        view.*row.field = &dropdown;
        y -= 70.0f;
    }

    // The progress shortcuts under a heading that says what they are for; below them, apart,
    // the reset (which asks first) at one end and close at the other.
    struct Action {
        const char* name;
        const char* key;
        const char* sprite;
        glm::vec2 anchor;  // and pivot: a bottom corner of the panel
        glm::vec2 position;
        Engine::UI::Button* SettingsHudView::*field;
    };
    constexpr glm::vec2 kButton{300.0f, 92.0f};
    // The anchor is also the pivot, so positions count inwards from a corner: Close ends 48 from
    // the right edge. Add kill starts at 48 + 300 + 18 = 366. The upper row covers 140 to 232,
    // which leaves 12 above the lower one and 8 below the shortcuts heading.
    const Action actions[] = {
        {"AddCash", "Add cash", "ButtonTeal", {0, 0}, {48, 140}, &SettingsHudView::_addCashButton},
        {"AddKill",
         "Add kill",
         "ButtonTeal",
         {0, 0},
         {48 + kButton.x + 18, 140},
         &SettingsHudView::_addEnemiesKilledButton},
        {"Reset", "Reset progress", "ButtonGrey", {0, 0}, {48, 36}, &SettingsHudView::_reloadButton},
        {"Close", "Close", "ButtonOrange", {1, 0}, {-48, 36}, &SettingsHudView::_closeButton}};
    for (const Action& action : actions) {
        Engine::UI::Button& button = UiKit::LocalizedButton(rect, action.name, action.key, action.sprite, 30);
        button.GetComponent<RectTransform>()->Place(action.anchor, action.anchor, action.position, kButton);
        view.*action.field = &button;
    }
    Text& shortcuts =
        Caption(rect, "Shortcuts for trying the game", 26, static_cast<int>(TextAnchor::LowerLeft));
    shortcuts.GetRectTransform().Place({0, 0}, {0, 0}, {52, 240}, {size.x - 104, 40});
    shortcuts.SetColor(kMuted);
    backdrop.GetGameObject().SetActive(false);
}

void GameSceneBuilder::BuildJoystick() {
    Canvas& canvas = Objects::CreateCanvas("JoystickCanvas", Vec(_layout.ReferenceResolution));
    canvas.SetSortingOrder(kJoystickCanvasOrder);
    RectTransform& root = canvas.GetRectTransform();
    Image& base = Objects::CreateImage("JoystickBase", root, "JoystickBase");
    // Anchored to the canvas's lower left corner with the pivot in its middle, so the base's
    // position is that of its centre, measured from that corner. The knob is centred on the base
    // and moves with it.
    base.GetRectTransform().Place({0, 0}, {0.5f, 0.5f}, {0, 0},
                                  {_layout.Joystick.BaseSize, _layout.Joystick.BaseSize});
    base.SetRaycastTarget(false);
    Image& knob = Objects::CreateImage("JoystickKnob", base.GetRectTransform(), "JoystickKnob");
    knob.GetRectTransform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                  {_layout.Joystick.KnobSize, _layout.Joystick.KnobSize});
    knob.SetRaycastTarget(false);
    // The component is on the canvas object and not on the base, so the stick's picture can be
    // hidden without switching the component off.
    auto& joystick =
        canvas.GetGameObject().AddComponent<Joystick>(base.GetGameObject(), knob.GetGameObject());
    // A level turns it on; the menu has no use for it.
    joystick.SetEnabled(false);
    base.GetGameObject().SetActive(false);
    _gameView->Joystick = &joystick;
}

}  // namespace Game::Scenes
