// UIManager's settings panel: the three toggles kept in the record, saving on close, the accessibility
// toggles kept in the preference store and applied at once, and the outside links (privacy policy, the
// publisher's other games, rating this one).
#include "game/audio/AudioSystem.h"
#include "game/save/DataManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManagerHelpers.h"
#include "platform/World.h"

namespace snackline {

using namespace ui_detail;

void UIManager::SetSettings() {
    const GameData* d = Record();
    if (!d) return;
    // Showing the saved state is not a change by the player: the toggle handlers stay silent.
    if (musicToggle) musicToggle->SetIsOn(d->music, false);
    if (soundToggle) soundToggle->SetIsOn(d->sound, false);
    if (vibrationToggle) vibrationToggle->SetIsOn(d->vibration, false);
    for (auto [setting, toggle] : accessToggles) toggle->SetIsOn(IsOn(world().device, setting), false);
}

void UIManager::OnSettingsClickedHandler() {
    ClickSound(true);
    Show(startPanel, false);
    OpenSettings(startPanel);
}

void UIManager::OpenSettings(platform::GameObject* returnTo) {
    settingsReturn_ = returnTo;
    Show(settingsPanel, true);
}

void UIManager::OnSettingsPanelClosedHandler() {
    Show(settingsPanel, false);
    Show(settingsReturn_ ? settingsReturn_ : startPanel, true);
    settingsReturn_ = nullptr;
    if (DataManager* dm = DataManager::Instance()) dm->SaveData();
}

void UIManager::OnAccessToggleClickedHandler(AccessSetting setting) {
    for (auto [s, toggle] : accessToggles)
        if (s == setting) SetOn(world().device, setting, toggle->isOn);
    ApplyAccessSettings(world());
    if (onAccessChanged) onAccessChanged();
}

void UIManager::OnMusicToggleClickedHandler() {
    GameData* d = Record();
    if (!d || !musicToggle) return;
    AudioSystem* audio = AudioSystem::Instance();
    d->music = musicToggle->isOn;
    if (!audio) return;
    if (d->music)
        audio->PlayMusic(audio->titleClip, true);
    else
        audio->StopBackgroundMusic();
}

void UIManager::OnSoundToggleClickedHandler() {
    if (GameData* d = Record(); d && soundToggle) d->sound = soundToggle->isOn;
}

void UIManager::OnVibrationToggleClickedHandler() {
    if (GameData* d = Record(); d && vibrationToggle) d->vibration = vibrationToggle->isOn;
}

void UIManager::OnPrivacyPolicyHandler() {
    ClickSound(true);
    world().device.OpenURL(links.privacyPolicyUrl);
}

void UIManager::OnMoreGameHandler() {
    ClickSound(true);
    world().device.OpenURL("market://search?q=pub:" + links.publisherStoreName);
}

void UIManager::OnRateUsHandler() {
    ClickSound(false);
    world().device.OpenURL("market://details?id=" + links.packageId);
}

}  // namespace snackline
