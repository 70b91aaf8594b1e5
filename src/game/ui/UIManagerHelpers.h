// Small null-safe steps shared by UIManager's files: an authored reference may be missing, and the
// interface then skips that part instead of failing.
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

template <class C>
void ShowOwner(C* component, bool on) {
    if (component) component->gameObject().SetActive(on);
}

inline void PlayState(platform::GameObject* go, const std::string& state) {
    if (!go) return;
    if (auto* animator = go->GetComponent<platform::Animator>()) animator->Play(state);
}

inline void SetText(platform::Text* text, int value) {
    if (text) text->text = std::to_string(value);
}

template <class T>
const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

}  // namespace snackline::ui_detail
