// SettingsPanel: the gear button's panel. It switches the sound and the music on and off (kept
// in the store, where the window's audio reads them), opens the list of the open-source
// licences, and holds the "Privacy options" button, which the scene binds to the ads manager.
// While it is open it counts as a full-screen panel (GameManager.opnedUI).
// Depends on: platform/scene, platform/ui Text, GameManager, SaveKeys.
#pragma once

#include <string_view>

#include "game/core/GameManager.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace depot {

class SettingsPanel : public ComponentOf<SettingsPanel> {
  public:
    static constexpr std::string_view kTypeName = "SettingsPanel";
    static constexpr std::string_view kSoundOn = "Sound: On";
    static constexpr std::string_view kSoundOff = "Sound: Off";
    static constexpr std::string_view kMusicOn = "Music: On";
    static constexpr std::string_view kMusicOff = "Music: Off";

    ObjectRef settingsUI;  // the panel
    ObjectRef licencesUI;  // the licences' page over it
    Ref<Text> soundLabel;
    Ref<Text> musicLabel;
    Ref<GameManager> gameManager;

    void describe(Fields& f) override;

    void Start() override;

    void OpenSettings();
    void CloseSettings();
    void ToggleSound();
    void ToggleMusic();
    void OpenLicences();
    void CloseLicences();

  private:
    void ShowChoices();
    void Toggle(std::string_view key);
};

}  // namespace depot
