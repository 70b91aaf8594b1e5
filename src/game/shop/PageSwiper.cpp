// PageSwiper: the strip's position is its anchored position on the interface layer (reference pixels,
// one page = one reference screen width); a strip without a rect transform uses its local position.
#include "game/shop/PageSwiper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/World.h"

namespace snackline {

// Moves a strip of pages sideways with the finger and settles it on one page. panelLocation is the
// resting place that OnDrag and OnEndDrag measure from, so Start takes it from the strip's placed
// position before any drag. A page turn updates currentPage, the toggles and panelLocation
// together, then reports the page through onPageShown. StripPosition and PlaceStrip hide whether
// the strip has a rect transform.
void PageSwiper::Start() {
    panelLocation = StripPosition();
}

platform::Vector3 PageSwiper::StripPosition() const {
    if (auto* rt = GetComponent<platform::RectTransform>())
        return {rt->anchoredPosition.x, rt->anchoredPosition.y, transform().localPosition().z};
    return transform().localPosition();
}

void PageSwiper::PlaceStrip(const platform::Vector3& position) {
    if (auto* rt = GetComponent<platform::RectTransform>()) {
        rt->anchoredPosition = {position.x, position.y};
        platform::Vector3 local = transform().localPosition();
        local.z = position.z;
        transform().SetLocalPosition(local);
        return;
    }
    transform().SetLocalPosition(position);
}

void PageSwiper::OnDrag(platform::PointerEventData& data) {
    // The offset is the whole distance since the press, added to the resting place, so repeated
    // drag events do not add up. Only x follows the finger.
    PlaceStrip(panelLocation + platform::Vector3(data.position.x - data.pressPosition.x, 0.0f, 0.0f));
}

void PageSwiper::OnEndDrag(platform::PointerEventData& data) {
    const float screenWidth = platform::kReferenceWidth;
    const float percentage = (data.pressPosition.x - data.position.x) / screenWidth;
    char line[32];
    std::snprintf(line, sizeof line, "%g", static_cast<double>(percentage));
    world().log.Info(line);
    // On a 1080 wide screen a threshold of 0.2 is 216 pixels. Pressing at 800 and letting go at
    // 500 gives 300 / 1080, about 0.28, and turns to the next page.
    if (std::abs(percentage) < percentThreshold) {
        SmoothMove(StripPosition(), panelLocation, easing);
        return;
    }
    platform::Vector3 newLocation = panelLocation;
    const int before = currentPage;
    // A long drag past the first or last page matches neither branch, so the strip snaps back and
    // onPageShown is not called.
    if (percentage > 0 && currentPage < totalPages) {
        ++currentPage;
        newLocation.x -= screenWidth;
    } else if (percentage < 0 && currentPage > 1) {
        --currentPage;
        newLocation.x += screenWidth;
    }
    TurnOnToggle(currentPage);
    SmoothMove(StripPosition(), newLocation, easing);
    // Set to the destination while the strip is still moving, so the next drag is measured from
    // the new page.
    panelLocation = newLocation;
    if (currentPage != before && onPageShown) onPageShown(currentPage);
}

void PageSwiper::ShowPage(int page) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    page = std::clamp(page, 1, std::max(1, totalPages));
    platform::Vector3 location = StripPosition();
    // Going from page 1 to page 3 shifts the strip by -2 screen widths, which is to the left.
    location.x += static_cast<float>(currentPage - page) * platform::kReferenceWidth;
    PlaceStrip(location);
    panelLocation = location;
    currentPage = page;
    TurnOnToggle(currentPage);
    // Called even when the page is the one already showing, unlike after a drag.
    if (onPageShown) onPageShown(currentPage);
}

void PageSwiper::TurnOnToggle(int index) {
    for (size_t j = 0; j < indicators.size(); ++j)
        if (indicators[j]) indicators[j]->SetIsOn(static_cast<int>(j) + 1 == index);
}

platform::TweenHandle PageSwiper::SmoothMove(platform::Vector3 startpos, platform::Vector3 endpos, float seconds) {
    // Written as a negated comparison so that NaN, which fails every comparison, is caught along
    // with negative values.
    if (!(seconds >= 0.0f)) {
        world().log.Error("Page swiper " + gameObject().name + ": a snap of " + std::to_string(seconds) +
                          " s is taken as 0 s");
        seconds = 0.0f;
    }
    auto place = [this, startpos, endpos](float t) {
        const float s = t * t * (3.0f - 2.0f * t);
        PlaceStrip(s >= 1.0f ? endpos : startpos + (endpos - startpos) * s);
    };
    // The tween runs linearly because `place` already bends t: at t = 0.25 the strip has covered
    // about 0.16 of the way.
    return world().tweens.Float(lifeRef(), 0.0f, 1.0f, seconds, place).SetEase(platform::Ease::Linear);
}

}  // namespace snackline
