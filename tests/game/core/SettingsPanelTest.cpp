// The settings panel on the shipped level 1, driven as a headless script drives it: every
// control is reached by `tap`; sound and music switch in the store and on their labels, the
// privacy options ask the consent form again, the licences open and close over the panel.
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptParser.h"
#include "app/ScriptPlayer.h"
#include "game/core/SaveKeys.h"
#include "game/core/SettingsPanel.h"
#include "platform/ads/SimulatedAdServices.h"
#include "support/LevelOneFixture.h"

namespace depot {
namespace {

// Drives the settings panel by script text instead of calling its methods, so a control that
// cannot be reached by its path fails the test. Play parses the text and alternates the script
// player with engine frames until the script is finished; the tests then read the outcome from the
// store, the labels, object visibility and the consent requests recorded by the simulated ad
// services. Open has to come before Play, and saved choices have to be stored before Open.
class Settings : public testing::LevelOneFixture {
  protected:
    // Runs the script to its end; use with ASSERT_NO_FATAL_FAILURE.
    void Play(const std::string& text) {
        ScriptParser::Parsed parsed = ScriptParser::Parse(text, "settings.txt");
        ASSERT_TRUE(parsed.script) << parsed.error;
        // The script is moved into the player, so parsed.script must not be used after this line.
        ScriptPlayer player(std::move(*parsed.script), kFrame);
        while (!player.Finished()) {
            // The player acts before the frame runs, so that frame can already respond to a tap.
            // An ASSERT in a helper returns only from the helper, which is why callers wrap Play.
            ASSERT_TRUE(player.BeforeFrame(engine_)) << player.error();
            Frame();
        }
    }
    // Counts over the whole request log of the engine, so callers compare two readings instead of
    // expecting a fixed number. The bool added to the count is 1 only when both service and action
    // match.
    int PrivacyRequests() {
        int count = 0;
        for (const AdRequest& request :
             SimulatedAdServices::Of(engine_.ads()).simulation().requests()) {
            count += request.service == "consent" && request.action == "privacy options";
        }
        return count;
    }
};

TEST_F(Settings, aScriptReachesEveryControlOfThePanel) {
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_FALSE(Shown("Settings/Panel"));
    ASSERT_NO_FATAL_FAILURE(Play("tap \"Settings/Gear Button\"\nwait 1 frames\n"));
    EXPECT_TRUE(Shown("Settings/Panel"));
    EXPECT_TRUE(gameManager_->opnedUI) << "a full-screen panel";
    EXPECT_EQ(Label("Settings/Panel/Sound Button/Label"), SettingsPanel::kSoundOn);
    EXPECT_EQ(Label("Settings/Panel/Music Button/Label"), SettingsPanel::kMusicOn);

    ASSERT_NO_FATAL_FAILURE(
        Play("tap \"Settings/Panel/Sound Button\"\nwait 1 frames\n"
             "tap \"Settings/Panel/Music Button\"\nwait 1 frames\n"));
    // The fallback is the opposite of the expected value, here and in the check for 0 further
    // down, so a missing key cannot pass for a stored one.
    EXPECT_EQ(store().GetInt(keys::kSoundMuted, 0), 1);
    EXPECT_EQ(store().GetInt(keys::kMusicMuted, 0), 1);
    EXPECT_EQ(Label("Settings/Panel/Sound Button/Label"), SettingsPanel::kSoundOff);
    EXPECT_EQ(Label("Settings/Panel/Music Button/Label"), SettingsPanel::kMusicOff);
    ASSERT_NO_FATAL_FAILURE(Play("tap \"Settings/Panel/Sound Button\"\nwait 1 frames\n"));
    EXPECT_EQ(store().GetInt(keys::kSoundMuted, 1), 0);
    EXPECT_EQ(Label("Settings/Panel/Sound Button/Label"), SettingsPanel::kSoundOn);

    const int before = PrivacyRequests();
    ASSERT_NO_FATAL_FAILURE(Play("tap \"Settings/Panel/Privacy Button\"\nwait 1\n"));
    EXPECT_EQ(PrivacyRequests(), before + 1) << "the consent form is shown again";

    ASSERT_NO_FATAL_FAILURE(Play("tap \"Settings/Panel/Licences Button\"\nwait 1 frames\n"));
    EXPECT_TRUE(Shown("Settings/Panel/Licences"));
    EXPECT_NE(Label("Settings/Panel/Licences/List").find("SDL2"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(Play("tap \"Settings/Panel/Licences/Close Button\"\nwait 1 frames\n"));
    // The licences have their own close button, which must leave the panel beneath them open.
    EXPECT_FALSE(Shown("Settings/Panel/Licences"));
    EXPECT_TRUE(Shown("Settings/Panel"));

    ASSERT_NO_FATAL_FAILURE(Play("tap \"Settings/Panel/Close Button\"\nwait 1 frames\n"));
    EXPECT_FALSE(Shown("Settings/Panel"));
    // The flag has to drop along with the panel, as it was raised when the panel opened.
    EXPECT_FALSE(gameManager_->opnedUI);
}

TEST_F(Settings, showsTheStoredChoicesWhenTheLevelOpens) {
    store().SetInt(keys::kMusicMuted, 1);
    ASSERT_NO_FATAL_FAILURE(Open());
    Frame();
    // Nothing was stored for sound, so a missing key must read as on, while the stored 1 shows
    // music as off.
    EXPECT_EQ(Label("Settings/Panel/Sound Button/Label"), SettingsPanel::kSoundOn);
    EXPECT_EQ(Label("Settings/Panel/Music Button/Label"), SettingsPanel::kMusicOff);
}

}  // namespace
}  // namespace depot
