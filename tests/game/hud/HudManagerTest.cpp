// The HUD framework on small views and mediators that write what happens to them into one log.

#include "engine/base/MainThread.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/Context.h"
#include "game/core/Injector.h"
#include "game/core/Observable.h"
#include "game/core/ui/BaseHudWithModel.h"
#include "game/core/ui/GameView.h"
#include "game/managers/HudManager.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Game::Managers::HudManager;
// Shared record that the views and mediators below append to. A show or hide passes through the
// HudManager to a mediator and its view, and each adds one line, so comparing the whole vector
// checks both what ran and in which order. It is global and outlives a single test, so the fixture
// empties it.
std::vector<std::string> g_log;

struct CounterModel : Core::Observable {
    // A plain field: writing it notifies no observer, only SetChanged does.
    int value = 0;
};

// Model callbacks are counted rather than logged, so the log expectations contain nothing but
// enable, disable, show and hide lines.
class PanelView : public Game::UI::Hud::BaseHudWithModel<CounterModel> {
public:
    int applied = 0, changed = 0;
    CounterModel* lastApplied = nullptr;

protected:
    void OnEnable() override { g_log.push_back(GetGameObject().GetName() + " enable"); }
    void OnDisable() override { g_log.push_back(GetGameObject().GetName() + " disable"); }
    // Also runs with null when the model is taken away, which is why the pointer is stored and
    // never dereferenced.
    void OnApplyModel(CounterModel* model) override {
        ++applied;
        lastApplied = model;
    }
    void OnModelChanged(CounterModel&) override { ++changed; }
};
class DerivedPanelView : public PanelView {};
class OtherView : public Game::UI::Hud::BaseHud {
protected:
    void OnEnable() override { g_log.push_back(GetGameObject().GetName() + " enable"); }
    void OnDisable() override { g_log.push_back(GetGameObject().GetName() + " disable"); }
};

template <class View>
class NamedMediator : public Game::Core::UI::Mediator<View> {
public:
    // The name tells apart two mediators of one type that share a view; the default lets a test
    // show one without arguments.
    explicit NamedMediator(std::string name = "m") : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }

protected:
    void Show() override { g_log.push_back(_name + " show"); }
    void Hide() override { g_log.push_back(_name + " hide"); }

private:
    std::string _name;
};
using PanelMediator = NamedMediator<PanelView>;
using OtherMediator = NamedMediator<OtherView>;
class DerivedMediator : public NamedMediator<DerivedPanelView> {
    using NamedMediator::NamedMediator;
};

// The injector is built from the context, so the context must stay declared before it. Members are
// destroyed in reverse, the manager first.
class HudManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        g_log.clear();
        Engine::GameObject& root = Engine::GameObject::Create("GameView");
        gameView = &root.AddComponent<Game::UI::GameView>();
        panel = AddView<PanelView>("panel");
        other = AddView<OtherView>("other");
        context.Install(&injector, &hudManager, gameView);
        context.ApplyInstall();
        // Drops whatever building and deactivating the two views logged, so each test starts from
        // an empty log.
        g_log.clear();
    }

    template <class View>
    View* AddView(const char* name) {
        Engine::GameObject& object = Engine::GameObject::Create(name);
        View& view = object.AddComponent<View>();
        // Starts hidden, so the first show produces an enable line.
        object.SetActive(false);
        gameView->Huds.push_back(&view);
        return &view;
    }

    Injection::Context context;
    Injection::Injector injector{context};
    HudManager hudManager;
    Game::UI::GameView* gameView = nullptr;
    PanelView* panel = nullptr;
    OtherView* other = nullptr;
};

}  // namespace

TEST_F(HudManagerTest, ShowSingleOfTheOpenTypeHidesItBeforeBindingANewOne) {
    PanelMediator& first = hudManager.ShowSingle<PanelMediator>("first");
    PanelMediator& second = hudManager.ShowSingle<PanelMediator>("second");
    EXPECT_NE(&first, &second);
    EXPECT_EQ(hudManager.OpenedHud(), &second);
    EXPECT_EQ(second.View(), panel);
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
    // Both mediators use the one panel. Were the second bound before the first was hidden, that
    // late hide would switch off the panel just shown.
    EXPECT_EQ(g_log, (std::vector<std::string>{"panel enable", "first show", "panel disable", "first hide",
                                               "panel enable", "second show"}));
}

TEST_F(HudManagerTest, ASingleHudThatClosedItselfIsHiddenAgainByTheNextShow) {
    PanelMediator& first = hudManager.ShowSingle<PanelMediator>("first");
    first.InternalHide();
    EXPECT_EQ(hudManager.OpenedHud(), &first) << "still recorded until the next single show";
    hudManager.ShowSingle<PanelMediator>("second");
    // One hide comes from the mediator's own InternalHide, the other from the next ShowSingle,
    // which still finds it recorded.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "first hide"), 2);
}

TEST_F(HudManagerTest, HidingWhatIsNotOpenDoesNothing) {
    hudManager.HideSingle();
    hudManager.HideAdditional<PanelMediator>();
    hudManager.ShowAdditional<OtherMediator>("o");
    // Now the list is not empty but holds only another type, which must stay open.
    hudManager.HideAdditional<PanelMediator>();
    EXPECT_EQ(hudManager.AdditionalHuds().size(), 1u);
    EXPECT_EQ(g_log, (std::vector<std::string>{"other enable", "o show"}));
}

TEST_F(HudManagerTest, HideAdditionalClosesEveryOneOfItsTypeNewestFirstAndKeepsTheOthers) {
    hudManager.ShowAdditional<PanelMediator>("a");
    hudManager.ShowAdditional<OtherMediator>("o");
    hudManager.ShowAdditional<PanelMediator>("b");
    EXPECT_EQ(panel->GetGameObject().ActiveSelf(), true);
    g_log.clear();
    hudManager.HideAdditional<PanelMediator>();
    // The panel is disabled once although two mediators close: b's hide already made it inactive,
    // so a's adds only its own line.
    EXPECT_EQ(g_log, (std::vector<std::string>{"panel disable", "b hide", "a hide"}));
    ASSERT_EQ(hudManager.AdditionalHuds().size(), 1u);
    // The unchecked cast is valid because only the OtherMediator can be left in the list.
    EXPECT_EQ(static_cast<OtherMediator*>(hudManager.AdditionalHuds()[0].get())->Name(), "o");
}

// Views are found by their exact type: a view of a derived type serves no base mediator, and a
// mediator without its view is a set-up error that records nothing.
TEST_F(HudManagerTest, ViewsAreLookedUpByExactType) {
    // SetUp adds the panel first, so the first entry is the PanelView.
    gameView->Huds.erase(gameView->Huds.begin());  // no PanelView left
    DerivedPanelView* derived = AddView<DerivedPanelView>("derived");
    try {
        hudManager.ShowAdditional<PanelMediator>();
        FAIL() << "a mediator without its view was shown";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("PanelView"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(hudManager.AdditionalHuds().empty());
    EXPECT_EQ(hudManager.ShowAdditional<DerivedMediator>().View(), derived);
    gameView->Huds.clear();
    EXPECT_THROW(hudManager.ShowSingle<OtherMediator>(), std::logic_error);
    // The failed show must throw before the manager records the mediator.
    EXPECT_EQ(hudManager.OpenedHud(), nullptr);
}

TEST_F(HudManagerTest, MediateRefusesAViewOfAnotherType) {
    PanelMediator mediator;
    EXPECT_THROW(mediator.Mediate(other), std::invalid_argument);
    // Null is accepted, unlike a view of the wrong type.
    mediator.Mediate(nullptr);
    EXPECT_EQ(mediator.View(), nullptr);
}

TEST_F(HudManagerTest, WritingTheModelObservesAndDrawsItAgainAndNoneOnlyLetsGo) {
    CounterModel model;
    panel->SetModel(&model);
    panel->SetModel(&model);
    EXPECT_EQ(panel->applied, 2);
    EXPECT_EQ(panel->changed, 2);
    // Setting the same model twice applies and draws twice but leaves one registration, so the
    // SetChanged below raises the count from 2 to 3, not 4.
    EXPECT_EQ(model.ObserverCount(), 1);
    model.SetChanged();
    EXPECT_EQ(panel->changed, 3);
    panel->SetModel(nullptr);
    EXPECT_EQ(panel->applied, 3);
    EXPECT_EQ(panel->lastApplied, nullptr);
    // Letting go applies null, but there is no model to draw, so this count stays at 3.
    EXPECT_EQ(panel->changed, 3);
    EXPECT_EQ(model.ObserverCount(), 0);
}

TEST_F(HudManagerTest, AnEmptyHudListYieldsNothing) {
    gameView->Huds.clear();
    int count = 0;
    for (Game::UI::Hud::IHud* hud : gameView->AllHuds()) count += hud ? 1 : 0;
    EXPECT_EQ(count, 0);
    gameView->Huds = {panel, other};
    // Begin and end come from separate AllHuds calls, so both must refer to the same underlying
    // range.
    std::vector<Game::UI::Hud::IHud*> seen(gameView->AllHuds().begin(), gameView->AllHuds().end());
    EXPECT_EQ(seen, (std::vector<Game::UI::Hud::IHud*>{panel, other}));
}
