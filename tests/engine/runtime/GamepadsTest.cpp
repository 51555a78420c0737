// Gamepads through SDL's game controller API, with a virtual pad standing in for a real one:
// hot-plug, buttons and triggers by name, the stick into the axes, rumble to the pad.

#include "RuntimeFixture.h"
#include "engine/runtime/Input.h"
#include "engine/src/runtime/Gamepads.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>

using namespace Engine;

namespace {

int g_rumbles = 0;
Uint16 g_lowSeen = 0;

int VirtualRumble(void*, Uint16 low, Uint16) {
    ++g_rumbles;
    g_lowSeen = low;
    return 0;
}

class GamepadsTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        g_rumbles = 0;
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) GTEST_SKIP() << SDL_GetError();
    }
    void TearDown() override {
        if (_device >= 0) SDL_JoystickDetachVirtual(_device);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        RuntimeTest::TearDown();
    }

    // Attaches a virtual pad laid out as a standard game controller.
    void Attach() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        desc.Rumble = VirtualRumble;
        _device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(_device, 0) << SDL_GetError();
    }

    // Delivers SDL's pending events to the pads, as the window backend does each frame.
    void Pump(GamepadSet& pads) {
        SDL_JoystickUpdate();
        SDL_Event event;
        while (SDL_PollEvent(&event)) pads.HandleEvent(event);
    }

    SDL_Joystick* Joystick() { return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(_device)); }

    int _device = -1;
};

TEST_F(GamepadsTest, APadPluggedInDrivesButtonsTriggersAndTheAxesAndRumbles) {
    GamepadSet pads;
    EXPECT_EQ(pads.Count(), 0);
    EXPECT_FALSE(Input::Rumble({}));

    Attach();
    Pump(pads);
    ASSERT_EQ(pads.Count(), 1);
    EXPECT_EQ(Input::GamepadCount(), 1);
    SDL_Joystick* stick = Joystick();
    ASSERT_NE(stick, nullptr);

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // SDL's up
    Pump(pads);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPadButtonDown(GamepadButton::A));
    EXPECT_FALSE(Input::GetPadButton(GamepadButton::B));
    EXPECT_NEAR(Input::GetAxisRaw("RightTrigger"), 1.0f, 1e-3f);
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), 1.0f, 1e-3f);
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 1.0f, 1e-3f);

    EXPECT_TRUE(Input::Rumble({.Low = 1.0f, .High = 0.0f, .Seconds = 0.1f}));
    EXPECT_EQ(g_rumbles, 1);
    EXPECT_EQ(g_lowSeen, 65535);

    // Pulled out while held: everything it held goes up, and rumble has nowhere to go.
    SDL_JoystickDetachVirtual(_device);
    _device = -1;
    Pump(pads);
    Input::BeginFrame();
    EXPECT_EQ(pads.Count(), 0);
    EXPECT_EQ(Input::GamepadCount(), 0);
    EXPECT_TRUE(Input::GetPadButtonUp(GamepadButton::A));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("RightTrigger"), 0.0f);
    EXPECT_FALSE(Input::Rumble({}));
}

TEST_F(GamepadsTest, MappingsComeFromTheFileWhenThereIsOne) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "brindlefort_pad_mappings";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "gamecontrollerdb.txt";
    {
        std::ofstream out(file);
        out << "# one pad\n"
               "03000000aaaa0000bbbb000000000000,Made Up Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,"
               "platform:Linux,\n";
    }
    {
        GamepadSet pads(file);
        EXPECT_EQ(pads.MappingsAdded(), 1);
    }
    {
        GamepadSet pads(dir / "missing.txt");  // no file: SDL's own mappings only, no fuss
        EXPECT_EQ(pads.MappingsAdded(), 0);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
