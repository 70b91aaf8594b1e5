// FirstSightCaptions: the kinds and their words, finding the pieces of the level, and one caption at a time.
#include "game/ui/FirstSightCaptions.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/core/TagsManager.h"
#include "game/save/PrefsManager.h"
#include "platform/World.h"

namespace snackline {

namespace {

using T = TagsManager;

// Pointers to these rows identify the kinds in pieces_, queue_ and seen_, which works because the
// array lasts for the whole program. A tag listed in two rows would go to the earlier one.
constexpr SightCaption kCaptions[] = {
    {"BARRIER", {T::breakSeriesHurdle, {}}, "BARRIERS BREAK YOUR CHAIN"},
    {"SNATCHER", {T::takeAwayHurdle, {}}, "SNATCHERS GRAB YOUR FOOD"},
    {"CRUSHER", {T::destroyHurdle, {}}, "CRUSHERS SMASH YOUR FRONT FOOD"},
    {"SELL", {T::sellHurdle, {}}, "BOOTHS SELL YOUR FOOD FOR COINS"},
    {"PRESS", {T::pierce, {}}, "PRESS FIRST: MOST GATES NEED IT"},
    {"SAUCE", {T::sauce, T::sauce2}, "SAUCE ADDS CASH"},
    {"BAKE", {T::bake, {}}, "COOK ONCE. TWICE BURNS IT!"},
    {"TOPPINGS", {T::ingredients, T::ingredients2}, "TOPPINGS ADD THE MOST CASH"},
    {"DECOR", {T::props, {}}, "DECOR ADDS A LITTLE CASH"},
    {"CRUST", {T::thinCrust, T::thickCrust}, "A CRUST ADDS A LITTLE CASH"},
};

// Depth first, each parent before its children; `t` itself is not added.
void Collect(platform::Transform& t, std::vector<platform::GameObject*>& out) {
    for (platform::Transform* c : t.children()) {
        out.push_back(&c->gameObject());
        Collect(*c, out);
    }
}

}  // namespace

// "BAKE" gives "CAPTION_SEEN_BAKE", so renaming a kind makes its caption show again for players
// who have seen it.
std::string SightCaption::prefsKey() const {
    return "CAPTION_SEEN_" + std::string(kind);
}

std::span<const SightCaption> SightCaptions() {
    return kCaptions;
}

const SightCaption* SightCaptionFor(std::string_view tag) {
    // Rows with one tag hold an empty second one, so without this test an untagged object would
    // match the first row, BARRIER.
    if (tag.empty()) return nullptr;
    for (const SightCaption& c : kCaptions)
        if (std::find(c.tags.begin(), c.tags.end(), tag) != c.tags.end()) return &c;
    return nullptr;
}

bool FirstSightCaptions::Seen(const SightCaption* caption) const {
    return std::find(seen_.begin(), seen_.end(), caption) != seen_.end();
}

// Update calls this each frame until the level gives a root, then no more, so objects added later
// are not watched. The store is read before the pieces are collected, which leaves out kinds
// already seen.
void FirstSightCaptions::Gather() {
    platform::Transform* root = level ? level() : nullptr;
    if (!root) return;
    gathered_ = true;
    for (const SightCaption& c : kCaptions)
        if (PrefsManager::GetFlag(world().device, c.prefsKey())) seen_.push_back(&c);
    std::vector<platform::GameObject*> all;
    Collect(*root, all);
    for (platform::GameObject* go : all)
        if (const SightCaption* c = SightCaptionFor(go->tag); c && !Seen(c)) pieces_.push_back({go, c});
}

// The kind is marked seen as its caption starts, so one cut short does not come back.
void FirstSightCaptions::Show(const SightCaption* caption) {
    showing_ = caption;
    shownFor_ = 0.0f;
    seen_.push_back(caption);
    PrefsManager::SetFlag(world().device, caption->prefsKey(), true);
    if (text) text->text = std::string(caption->text);
    if (bar) world().tweens.Fade(*bar, 1.0f, fadeSeconds);
}

void FirstSightCaptions::Update() {
    if (!gathered_) Gather();
    // The time is added only while a caption shows. Clearing showing_ here lets the last block
    // start the next caption in the same frame.
    if (showing_ && (shownFor_ += world().time.deltaTime) >= holdSeconds) {
        showing_ = nullptr;
        if (bar) world().tweens.Fade(*bar, 0.0f, fadeSeconds);
    }
    if (platform::Transform* from = runner ? runner() : nullptr; from && !pieces_.empty()) {
        const platform::Vector3 at = from->position(), ahead = from->forward();
        // Returning true drops a piece for good: its object is gone, or its kind is seen or
        // queued. A piece that is behind, too far or inactive stays for a later frame.
        std::erase_if(pieces_, [&](const Piece& p) {
            platform::GameObject* go = p.go.Get();
            if (!go || Seen(p.caption)) return true;
            if (std::find(queue_.begin(), queue_.end(), p.caption) != queue_.end()) return true;
            // Distance is measured along the runner's forward direction, so a piece 30 ahead and 4
            // to the side counts as 30, within the default sight of 40.
            const float distance = glm::dot(go->transform().position() - at, ahead);
            if (distance <= 0.0f || distance > sight || !go->activeInHierarchy()) return false;
            queue_.push_back(p.caption);
            return true;
        });
    }
    if (!showing_ && !queue_.empty()) {
        // Show adds the kind to seen_ before it leaves the queue, so it is always found in one of
        // the two and cannot be queued twice.
        Show(queue_.front());
        queue_.erase(queue_.begin());
    }
}

}  // namespace snackline
