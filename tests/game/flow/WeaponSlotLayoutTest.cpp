// The weapon list's slots at the screen shapes players have (a 21:9 phone, a 4:3 tablet, 16:9)
// and in both languages: every weapon's name shows at its full size and ends before its stats.

#include "engine/resources/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameRun.h"
#include "game/ui/hud/WeaponSlotView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kWeaponArea = "MenuCanvas/MainMenu/Windows/WeaponWindow/Content/SafeArea/";
const std::string kWeaponList = kWeaponArea + "WeaponList/Content/";

Engine::UI::Text& TextAt(GameRun& game, const std::string& path) {
    Engine::GameObject* object = game.Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object->GetComponent<Engine::UI::Text>();
}

// Left and right edges on screen, in pixels.
glm::vec2 ScreenSpan(Engine::UI::RectTransform& rect) {
    glm::vec3 corners[4];
    rect.GetWorldCorners(corners);
    return {corners[0].x, corners[2].x};
}

}  // namespace

TEST(WeaponSlotLayout, NamesKeepTheirSizeAndStayClearOfTheStats) {
    struct Case {
        glm::ivec2 screen;
        const char* locale;
    };
    const Case cases[] = {{{2340, 1080}, "en"},      {{1600, 1200}, "en"},      {{1280, 720}, "en"},
                          {{2340, 1080}, "zh-Hans"}, {{1600, 1200}, "zh-Hans"}, {{1280, 720}, "zh-Hans"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " " + c.locale);
        GameRun game(c.screen, true);
        game.Frames(2);
        for (const Engine::Locale& locale : Engine::Localization::AvailableLocales())
            if (locale.Code == c.locale) Engine::Localization::Get().SetSelectedLocale(locale);
        game.Tap("MenuCanvas/MainMenu/SafeArea/ButtonBar/WeaponButton");
        // Every weapon owned, so every slot shows its stats beside its name.
        for (int slot = 1; slot <= 5; ++slot) {
            auto* view = game.Find(kWeaponList + "WeaponSlot" + std::to_string(slot))
                             ->GetComponent<Game::UI::Hud::WeaponSlotView>();
            view->Model()->IsAvailable = true;
            view->Model()->SetChanged();
        }
        game.Frames(20);  // the window slides into place and draws
        for (int slot = 1; slot <= 5; ++slot) {
            const std::string at = kWeaponList + "WeaponSlot" + std::to_string(slot);
            Engine::UI::Text& name = TextAt(game, at + "/Right/Label");
            SCOPED_TRACE(name.GetText());
            ASSERT_FALSE(name.GetText().empty());
            EXPECT_EQ(name.GetRenderedFontSize(), name.GetBestFitMaxSize()) << "the name shrank to fit";
            const float width = name.GetRectTransform().GetRect().width;
            EXPECT_LE(name.GetPreferredWidth(), width + 0.5f) << "the name is wider than its area";
            const glm::vec2 nameSpan = ScreenSpan(name.GetRectTransform());
            const glm::vec2 statsSpan =
                ScreenSpan(TextAt(game, at + "/Stats/DamageCaption").GetRectTransform());
            EXPECT_TRUE(game.Find(at + "/Stats")->ActiveInHierarchy());
            EXPECT_LE(nameSpan.y, statsSpan.x) << "the name's area runs into the stats";
        }
    }
}
