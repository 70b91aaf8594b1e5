// UIManager's settings panel: the three toggles kept in the record, saving on close, the accessibility
// toggles kept in the preference store and applied at once, and the outside links (privacy policy, the
// publisher's other games, rating this one).
#include "game/audio/AudioSystem.h"
#include "game/save/DataManager.h"
#include "game/ui/Rewards.h"
#include "game/ui/UIManager.h"
#include "platform/World.h"

namespace snackline {

void UIManager::SetSettings() {
    const GameData* d = Record();
    if (!d) return;
    // Showing the saved state is not a change by the player: the toggle handlers stay silent.
    controls_.musicToggle->SetIsOn(d->music, false);
    controls_.soundToggle->SetIsOn(d->sound, false);
    controls_.vibrationToggle->SetIsOn(d->vibration, false);
    for (auto [setting, toggle] : controls_.accessToggles) toggle->SetIsOn(IsOn(world().device, setting), false);
}

void UIManager::OnSettingsClickedHandler() {
    ClickSound(true);
    controls_.startPanel->SetActive(false);
    OpenSettings(controls_.startPanel);
}

void UIManager::OpenSettings(platform::GameObject* returnTo) {
    settingsReturn_ = returnTo;
    controls_.settingsPanel->SetActive(true);
}

void UIManager::OnSettingsPanelClosedHandler() {
    controls_.settingsPanel->SetActive(false);
    (settingsReturn_ ? settingsReturn_ : controls_.startPanel)->SetActive(true);
    settingsReturn_ = nullptr;
    if (DataManager* dm = DataManager::Instance()) dm->SaveData();
}

void UIManager::OnAccessToggleClickedHandler(AccessSetting setting) {
    for (auto [s, toggle] : controls_.accessToggles)
        if (s == setting) SetOn(world().device, setting, toggle->isOn);
    ApplyAccessSettings(world());
    if (onAccessChanged) onAccessChanged();
}

void UIManager::OnMusicToggleClickedHandler() {
    GameData* d = Record();
    if (!d) return;
    AudioSystem* audio = AudioSystem::Instance();
    d->music = controls_.musicToggle->isOn;
    if (!audio) return;
    if (d->music)
        audio->PlayMusic(audio->titleClip, true);
    else
        audio->StopBackgroundMusic();
}

void UIManager::OnSoundToggleClickedHandler() {
    if (GameData* d = Record()) d->sound = controls_.soundToggle->isOn;
}

void UIManager::OnVibrationToggleClickedHandler() {
    if (GameData* d = Record()) d->vibration = controls_.vibrationToggle->isOn;
}

void UIManager::OpenLink(const std::string& url) {
    if (!world().device.OpenURL(url)) FlashNotice(*this, controls_.linkNoticeImg, "LinkNoticeHide");
}

void UIManager::OnPrivacyPolicyHandler() {
    ClickSound(true);
    OpenLink(links.privacyPolicyUrl);
}

void UIManager::OnMoreGameHandler() {
    ClickSound(true);
    OpenLink("market://search?q=pub:" + links.publisherStoreName);
}

void UIManager::OnRateUsHandler() {
    ClickSound(false);
    OpenLink("market://details?id=" + links.packageId);
}

}  // namespace snackline
