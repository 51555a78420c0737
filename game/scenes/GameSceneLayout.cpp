/*
 * Reads the game scene's numbers from a JSON asset and rejects a few that the builders could not
 * use. The record lines list the members that take part, so a member added to a struct must be
 * added there too.
 */
#include "game/scenes/GameSceneLayout.h"

#include "engine/resources/Resources.h"
#include "engine/storage/JsonRecord.h"

namespace Game::Scenes {}  // namespace Game::Scenes

namespace Game::Scenes {
ENGINE_JSON_RECORD(PreviewPlace, Anchor, Position)
ENGINE_JSON_RECORD(LevelSlotsLayout, Columns, Size, Spacing, Top)
ENGINE_JSON_RECORD(JoystickLayout, BaseSize, KnobSize)
ENGINE_JSON_RECORD(CameraShakeLayout, Vibrato, Duration, Strength)
ENGINE_JSON_RECORD(LevelCameraLayout, Position, Euler, FieldOfView, ClipPlanes)
ENGINE_JSON_RECORD(GameSceneLayout, ReferenceResolution, BackgroundColor, ButtonBarHeight, TitleFontSize,
                   CountersSize, CharacterPreview, WeaponPreview, LevelSlots, SettingsPanelSize, Joystick,
                   CameraShake, LevelCamera, MenuLightEuler)

GameSceneLayout GameSceneLayout::Load(std::string_view name) {
    GameSceneLayout layout;
    Engine::Resources::LoadInto(name, layout);
    const std::string source = Engine::Resources::AssetPath(name).string();
    // Exactly one column passes; zero or a negative count throws, naming the file and the member.
    if (layout.LevelSlots.Columns < 1)
        throw Engine::JsonError(source, "/LevelSlots/Columns", "must be at least 1");
    // One bad side is enough: 1920 by 0 is refused.
    if (layout.ReferenceResolution[0] <= 0 || layout.ReferenceResolution[1] <= 0)
        throw Engine::JsonError(source, "/ReferenceResolution", "both sides must be positive");
    return layout;
}

}  // namespace Game::Scenes
