// The first time a kind of hurdle or gate comes into view in a run, a one-line caption over the track
// says what it does, in the player's words. Each kind is captioned once ever: the preference store
// remembers it, so a recording (which snapshots the store) shows the captions its run showed. Kinds that
// come into view together are captioned one after the other. It takes no taps and adds nothing to the
// events stream.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace snackline {

// One kind: the collider tags that make it (a gate or hurdle tag of TagsManager), its caption, and the
// preference key that remembers it was shown.
struct SightCaption {
    std::string_view kind;
    std::array<std::string_view, 2> tags;  // an empty second tag for a kind of one
    std::string_view text;
    std::string prefsKey() const;
};
// Every kind, hurdles first.
std::span<const SightCaption> SightCaptions();
// The kind a collider tag belongs to, or null.
const SightCaption* SightCaptionFor(std::string_view tag);

class FirstSightCaptions : public platform::Component {
public:
    // Whose view counts (the runner) and where the level's pieces are: read when the run is first seen
    // (the level is built after the interface); either may be missing.
    std::function<platform::Transform*()> runner;
    std::function<platform::Transform*()> level;
    platform::Image* bar = nullptr;  // the caption's backdrop; its text follows its opacity
    platform::Text* text = nullptr;
    float sight = 40.0f;        // how far ahead of the runner a piece is in view and readable
    float holdSeconds = 3.0f;   // how long a caption stays before it fades
    float fadeSeconds = 0.25f;  // in and out

    // The caption showing now, or null.
    const SightCaption* showing() const { return showing_; }
    void Update() override;

private:
    struct Piece {
        platform::Ref<platform::GameObject> go;
        const SightCaption* caption;
    };
    void Gather();
    bool Seen(const SightCaption* caption) const;
    void Show(const SightCaption* caption);
    std::vector<Piece> pieces_;
    std::vector<const SightCaption*> queue_;
    std::vector<const SightCaption*> seen_;  // this run's memory of the store, so a frame reads no prefs
    const SightCaption* showing_ = nullptr;
    float shownFor_ = 0.0f;
    bool gathered_ = false;
};

}  // namespace snackline
