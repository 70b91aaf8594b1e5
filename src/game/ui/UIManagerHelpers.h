// Small steps shared by the interface controllers' files (UIManager's, the pause menu's, the stacking
// game's). UIManager's and the stacking game's controls are checked once where the layout hands them over;
// Show takes an object that may be missing: the runner's overhead canvas, which is not the interface's own,
// and the pieces the pause menu holds on its own.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace snackline::ui_detail {

inline void Show(platform::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Plays `state` on the object's animator, where it has one.
inline void PlayState(platform::GameObject& go, const std::string& state) {
    if (auto* animator = go.GetComponent<platform::Animator>()) animator->Play(state);
}

inline void SetText(platform::Text& text, int value) {
    text.text = std::to_string(value);
}

template <class T>
const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

}  // namespace snackline::ui_detail
