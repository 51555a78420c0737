// Localised labels: the key's text in the selected language, redrawn on a change of language,
// and never called once destroyed.

#include "engine/ui/LocalizedText.h"

#include <fstream>
#include <memory>

#include "UIFixture.h"
#include "engine/resources/Localization.h"
#include "engine/scene/Prefabs.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UIObjects.h"
#include "tests/engine/storage/TempFolder.h"

using namespace Engine;
using Engine::UI::LocalizedText;

namespace {

// Two string tables of its own and a store in a fresh folder; English is the starting locale.
class LocalizedTextTest : public UIFixture {
protected:
    // Both tables are on disk and the store is open before the Localization is built, and the
    // locale is chosen through it, so every test starts with English already in force.
    void SetUp() override {
        UIFixture::SetUp();
        Write("en.json", R"({"Play":"Play","Settings":"Settings","Only English":"Only English"})");
        Write("zh-Hans.json", R"({"Play":"开始游戏","Settings":"设置"})");
        store = std::make_unique<KeyValueStore>(folder / "store.sqlite3");
        // The lambda reads store through this at each call, so store has to be set before the
        // first call and stay alive as long as localization.
        localization =
            std::make_unique<Localization>([this]() -> KeyValueStore& { return *store; }, folder / "Locales");
        localization->SetSelectedLocale("en");
    }

    // Makes a label under the fixture's root with empty text and ties it to this fixture's own
    // localization before giving it a key, so the first text it shows comes from the two tables
    // written above.
    LocalizedText& Label(const std::string& key) {
        LocalizedText& label = UI::UIObjects::CreateLocalizedText("Label", *root, "");
        label.SetLocalization(*localization);
        label.SetKey(key);
        return label;
    }

    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before anything reads it. Binary mode keeps the UTF-8 bytes as they are.
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder / "Locales");
        std::ofstream(folder / ("Locales/" + name), std::ios::binary) << text;
    }

    // Members are destroyed in reverse order: localization first, then the store it reaches
    // through its lambda, and the folder holding the store's file last. Keep this order.
    StorageTest::TempFolder folder;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Localization> localization;
};

}  // namespace

TEST_F(LocalizedTextTest, SwitchingTheLanguageRedrawsEveryEnabledLabel) {
    struct Case {
        const char* key;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {"Play", "Play", "开始游戏"},
        {"Only English", "Only English", "Only English"},  // missing in Chinese: English
        {"No such key", "No such key", "No such key"},     // missing everywhere: the key
    };
    std::vector<LocalizedText*> labels;
    for (const Case& c : cases) labels.push_back(&Label(c.key));
    for (std::size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i]->GetText(), cases[i].english);

    localization->SetSelectedLocale("zh-Hans");
    for (std::size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i]->GetText(), cases[i].chinese);
    // Going back shows that a label looks its text up by key each time and not by the text it last
    // showed: "开始游戏" has to become "Play" again.
    localization->SetSelectedLocale("en");
    for (std::size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i]->GetText(), cases[i].english);
}

// The locale changes before the label exists and not again afterwards, so no notification can
// supply the text; SetKey has to look it up itself.
TEST_F(LocalizedTextTest, ANewKeyShowsAtOnceInTheCurrentLanguage) {
    localization->SetSelectedLocale("zh-Hans");
    LocalizedText& label = Label("Play");
    EXPECT_EQ(label.GetText(), "开始游戏");
    label.SetKey("Settings");
    EXPECT_EQ(label.GetText(), "设置");
}

TEST_F(LocalizedTextTest, AHiddenLabelCatchesUpWhenShownAgain) {
    LocalizedText& label = Label("Play");
    label.GetGameObject().SetActive(false);
    localization->SetSelectedLocale("zh-Hans");
    EXPECT_EQ(label.GetText(), "Play");  // not listening while hidden
    // No further change of locale follows, so becoming active must itself fetch the text for the
    // current language.
    label.GetGameObject().SetActive(true);
    EXPECT_EQ(label.GetText(), "开始游戏");
}

TEST_F(LocalizedTextTest, ADestroyedLabelIsNoLongerNotified) {
    LocalizedText& kept = Label("Play");
    LocalizedText& destroyed = Label("Settings");
    // Each label holds one subscription of its own. The count has to drop to one before the
    // language changes below, or the event would still reach the destroyed label.
    EXPECT_EQ(localization->LocaleChanged().Count(), 2u);
    Destroy(destroyed.GetGameObject());
    World::Get().FlushDestroyed();  // the label's memory is gone from here on
    EXPECT_EQ(localization->LocaleChanged().Count(), 1u);
    // Under the address sanitizer a call into the freed label would stop the test here.
    localization->SetSelectedLocale("zh-Hans");
    EXPECT_EQ(kept.GetText(), "开始游戏");
}

TEST_F(LocalizedTextTest, AnInstantiatedCopyListensOnItsOwn) {
    LocalizedText& original = Label("Play");
    GameObject& copyObject = Instantiate(original.GetGameObject(), original.GetTransform().GetParent());
    auto* copy = copyObject.GetComponent<LocalizedText>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetKey(), "Play");
    // With the original gone before the switch, the copy can only change through its own
    // subscription. Nothing here gives the copy a localization, so it has to come over with the
    // key.
    Destroy(original.GetGameObject());
    World::Get().FlushDestroyed();
    localization->SetSelectedLocale("zh-Hans");
    EXPECT_EQ(copy->GetText(), "开始游戏");
}
