// A horizontal strip of interface pages, one screen width each, that follows the finger while dragged
// and, when let go, snaps with a smoothstep ease to the next page, the previous one or back, and marks
// the current page in its page toggles. Sits on the strip's object, which needs a graphic of its own
// (a background) for drags to reach it.
#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Tween.h"

namespace platform {
class Toggle;
}

namespace snackline {

class PageSwiper : public platform::Component {
public:
    // Where the strip rests on the current page: anchored x and y, and the object's local z.
    platform::Vector3 panelLocation{0.0f};
    std::vector<platform::Toggle*> indicators;  // one per page, in page order
    float percentThreshold = 0.2f;              // least drag, as a fraction of the screen width, to turn
    float easing = 0.5f;                        // seconds of the snap move
    int totalPages = 1;
    int currentPage = 1;  // from 1
    // Told the page that comes into view: when a drag turns the page, and on ShowPage.
    std::function<void(int page)> onPageShown;

    bool ReceivesPointer() const override { return true; }
    bool HandlesDrag() const override { return true; }
    // Moves the strip with the finger from where it rested.
    void OnDrag(platform::PointerEventData& data) override;
    // Logs the drag as a fraction of the screen width (positive leftwards); a drag of at least
    // percentThreshold turns the page within 1..totalPages, then the strip snaps to its page.
    void OnEndDrag(platform::PointerEventData& data) override;
    // Puts the strip on page `page` (from 1, clamped to the pages there are) at once, with its toggle.
    void ShowPage(int page);
    // Switches on the toggle of page index (from 1) and every other one off.
    void TurnOnToggle(int index);
    // Moves the strip from startpos to endpos over seconds, easing in and out (3t² − 2t³), ending
    // exactly at endpos. Moves already running go on to their own ends; the one started last places
    // the strip last in a frame. A duration below 0 (or not a number) is logged and taken as 0.
    platform::TweenHandle SmoothMove(platform::Vector3 startpos, platform::Vector3 endpos, float seconds);

    platform::Vector3 StripPosition() const;
    void PlaceStrip(const platform::Vector3& position);

protected:
    void Start() override;
};

}  // namespace snackline
