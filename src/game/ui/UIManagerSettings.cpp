// UIManager's settings panel: the three toggles kept in the record, saving on close, and the outside
// links (privacy policy, the publisher's other games, rating this one).
#include "game/audio/AudioSystem.h"
#include "game/data/DataManager.h"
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
}

void UIManager::OnSettingsClickedHandler() {
    ClickSound(true);
    Show(startPanel, false);
    Show(settingsPanel, true);
}

void UIManager::OnSettingsPanelClosedHandler() {
    Show(settingsPanel, false);
    Show(startPanel, true);
    if (DataManager* dm = DataManager::Instance()) dm->SaveData();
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
