#pragma once
// The game scene's tunables, read from assets/Scenes/Game.json so that a designer moves things
// without recompiling. Sizes and positions are in canvas units of the reference resolution
// (the canvases match its height); anchors are fractions of the parent.

#include <array>
#include <string_view>

namespace Game::Scenes {

struct PreviewPlace {
    // Where the preview character's feet stand in its window: anchor, then offset from it.
    std::array<float, 2> Anchor{0.5f, 0.0f};
    std::array<float, 2> Position{0.0f, 180.0f};
};

struct LevelSlotsLayout {
    int Columns = 3;
    std::array<float, 2> Size{420.0f, 290.0f};
    std::array<float, 2> Spacing{36.0f, 34.0f};
    // Distance of the grid's top from the window's top.
    float Top = 150.0f;
};

struct JoystickLayout {
    float BaseSize = 210.0f;
    float KnobSize = 104.0f;
};

struct CameraShakeLayout {
    int Vibrato = 10;       // vibrations over one shake
    float Duration = 0.3f;  // seconds
    float Strength = 0.3f;  // largest offset per axis, world units
};

// Where the level camera sits on its rig (the rig follows the character on the ground).
struct LevelCameraLayout {
    std::array<float, 3> Position{0.0f, 19.0f, -15.0f};  // world units from the rig
    std::array<float, 3> Euler{52.0f, 0.0f, 0.0f};       // degrees about x, y, z
    float FieldOfView = 45.0f;                           // vertical, degrees
    std::array<float, 2> ClipPlanes{0.5f, 120.0f};       // near and far, world units
};

struct GameSceneLayout {
    std::array<float, 2> ReferenceResolution{1920.0f, 1080.0f};
    // The menu's backdrop: what the menu camera clears to behind the preview.
    std::array<float, 4> BackgroundColor{0.11f, 0.15f, 0.2f, 1.0f};
    float ButtonBarHeight = 150.0f;
    int TitleFontSize = 56;
    std::array<float, 2> CountersSize{540.0f, 96.0f};
    PreviewPlace CharacterPreview{{0.52f, 0.0f}, {0.0f, 185.0f}};
    PreviewPlace WeaponPreview{{0.41f, 0.0f}, {0.0f, 185.0f}};
    LevelSlotsLayout LevelSlots;
    std::array<float, 2> SettingsPanelSize{1060.0f, 980.0f};
    JoystickLayout Joystick;
    // The level camera's shake when the character is hit.
    CameraShakeLayout CameraShake;
    LevelCameraLayout LevelCamera;
    // Direction of the menu's light (degrees about x, y, z) relative to the menu camera.
    std::array<float, 3> MenuLightEuler{32.0f, -24.0f, 0.0f};

    // The data asset `name`; errors name the file and the member.
    static GameSceneLayout Load(std::string_view name = "Scenes/Game");
};

}  // namespace Game::Scenes
