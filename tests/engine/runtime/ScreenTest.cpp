// The display policy: landscape only turns portrait sizes, settings are validated.

#include "RuntimeFixture.h"

using namespace Engine;

namespace {

// Sets the static display policy and reads back what it makes of a requested size or a bad value.
// SetResolution leaves a request that TakeResolutionRequest hands out once. The defaults test
// relies on the base fixture's reset, as the others change the same state.
class ScreenTest : public RuntimeTest {};

TEST_F(ScreenTest, LandscapeOnlyTurnsAPortraitRequest) {
    // The game's start-up policy: automatic rotation between the two landscapes only.
    Screen::SetOrientation(ScreenOrientation::AutoRotation);
    Screen::SetAutorotateToPortrait(false);
    Screen::SetAutorotateToPortraitUpsideDown(false);
    EXPECT_FALSE(Screen::AllowsPortrait());
    // The size is taller than it is wide and portrait is not allowed, so the sides are swapped:
    // 720 x 1280 is handed out as 1280 x 720.
    Screen::SetResolution(720, 1280, false);
    int w = 0, h = 0;
    bool full = true;
    ASSERT_TRUE(Screen::TakeResolutionRequest(w, h, full));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    EXPECT_FALSE(full);
    EXPECT_FALSE(Screen::TakeResolutionRequest(w, h, full));  // taken once

    Screen::SetAutorotateToPortrait(true);
    EXPECT_TRUE(Screen::AllowsPortrait());
    Screen::SetResolution(720, 1280, true);
    ASSERT_TRUE(Screen::TakeResolutionRequest(w, h, full));
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1280);
    EXPECT_TRUE(Screen::FullScreen());

    // Portrait autorotation is still switched on from above, so only the fixed orientation can
    // make this false.
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);  // a fixed orientation wins
    EXPECT_FALSE(Screen::AllowsPortrait());
    Screen::SetOrientation(ScreenOrientation::Portrait);
    EXPECT_TRUE(Screen::AllowsPortrait());
}

TEST_F(ScreenTest, BadSettingsAreRejected) {
    EXPECT_THROW(Screen::SetResolution(0, 720, false), std::invalid_argument);
    // The count is bounded on both sides.
    EXPECT_THROW(Application::SetVSyncCount(-1), std::invalid_argument);
    EXPECT_THROW(Application::SetVSyncCount(5), std::invalid_argument);
}

TEST_F(ScreenTest, DefaultsMatchTheGamesPolicy) {
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    EXPECT_EQ(Application::VSyncCount(), 0);
    EXPECT_TRUE(Application::RunInBackground());
    EXPECT_FALSE(Screen::AllowsPortrait());
}

}  // namespace
