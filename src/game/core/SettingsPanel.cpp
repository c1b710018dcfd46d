/*
 * Opens and closes the settings and licences pages and flips the two mute flags. The flags live
 * only in the store: each toggle writes there, and ShowChoices rebuilds both labels from it, so
 * the panel has no copy that could disagree. Opening and closing also set the manager's opnedUI
 * flag.
 */
#include "game/core/SettingsPanel.h"

#include <string>

#include "game/core/SaveKeys.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

namespace depot {

namespace {

void SetShown(const ObjectRef& object, bool shown) {
    if (GameObject* target = object.get()) {
        target->SetActive(shown);
    }
}

}  // namespace

void SettingsPanel::describe(Fields& f) {
    f.scene("settingsUI", settingsUI);
    f.scene("licencesUI", licencesUI);
    f.scene("soundLabel", soundLabel);
    f.scene("musicLabel", musicLabel);
    f.scene("gameManager", gameManager);
    // The lambdas capture this component by pointer, so they must not be called after it is
    // destroyed.
    f.method("OpenSettings", [this] { OpenSettings(); });
    f.method("CloseSettings", [this] { CloseSettings(); });
    f.method("ToggleSound", [this] { ToggleSound(); });
    f.method("ToggleMusic", [this] { ToggleMusic(); });
    f.method("OpenLicences", [this] { OpenLicences(); });
    f.method("CloseLicences", [this] { CloseLicences(); });
}

void SettingsPanel::Start() {
    ShowChoices();
}

void SettingsPanel::OpenSettings() {
    ShowChoices();
    // The licences page is hidden first, so the panel opens on its main page even if that page was
    // left active.
    SetShown(licencesUI, false);
    SetShown(settingsUI, true);
    if (GameManager* manager = gameManager.get()) {
        manager->opnedUI = true;
    }
}

void SettingsPanel::CloseSettings() {
    // Both pages are hidden together, since opnedUI turns false and no page should remain on
    // screen then.
    SetShown(licencesUI, false);
    SetShown(settingsUI, false);
    if (GameManager* manager = gameManager.get()) {
        manager->opnedUI = false;
    }
}

void SettingsPanel::ToggleSound() {
    Toggle(keys::kSoundMuted);
}

void SettingsPanel::ToggleMusic() {
    Toggle(keys::kMusicMuted);
}

void SettingsPanel::OpenLicences() {
    SetShown(licencesUI, true);
}

void SettingsPanel::CloseLicences() {
    SetShown(licencesUI, false);
}

void SettingsPanel::Toggle(std::string_view key) {
    Store& store = engine().store();
    // A missing key reads as 0, meaning not muted, so the first toggle stores 1 and mutes. Any
    // other nonzero value goes back to 0.
    store.SetInt(key, store.GetInt(key, 0) != 0 ? 0 : 1);
    ShowChoices();
}

void SettingsPanel::ShowChoices() {
    const Store& store = engine().store();
    if (Text* label = soundLabel.get()) {
        label->text = std::string(store.GetInt(keys::kSoundMuted, 0) != 0 ? kSoundOff : kSoundOn);
    }
    if (Text* label = musicLabel.get()) {
        label->text = std::string(store.GetInt(keys::kMusicMuted, 0) != 0 ? kMusicOff : kMusicOn);
    }
}

}  // namespace depot
