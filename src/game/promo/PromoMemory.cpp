// The cross-promotion's memory ledger and its holds.
#include "game/promo/PromoMemory.h"

#include <algorithm>
#include <utility>

namespace snackline {

PromoMemory::PromoMemory(size_t budget) : ledger_(std::make_shared<Ledger>()) {
    ledger_->budget = budget;
}

std::optional<PromoMemory::Hold> PromoMemory::Take(size_t bytes) {
    // Compared by subtraction because used + bytes could overflow for a huge request, while used
    // never passes the budget. With a budget of 100 and 70 used, 30 is granted and 31 refused.
    if (bytes > ledger_->budget - ledger_->used) return std::nullopt;
    ledger_->used += bytes;
    ledger_->peak = std::max(ledger_->peak, ledger_->used);
    Hold hold;
    hold.ledger_ = ledger_;
    hold.size_ = bytes;
    return hold;
}

PromoMemory::Hold::Hold(Hold&& o) noexcept
    : ledger_(std::move(o.ledger_)), size_(std::exchange(o.size_, 0)), pinned_(std::exchange(o.pinned_, false)) {}

PromoMemory::Hold& PromoMemory::Hold::operator=(Hold&& o) noexcept {
    if (this != &o) {
        // The old bytes go back while ledger_ still points at the ledger they were taken from;
        // after the next line they would stay counted for good.
        Release();
        ledger_ = std::move(o.ledger_);
        size_ = std::exchange(o.size_, 0);
        pinned_ = std::exchange(o.pinned_, false);
    }
    return *this;
}

void PromoMemory::Hold::ShrinkTo(size_t bytes) {
    // This also makes a second Release, or one on a moved-from hold, do nothing.
    if (!ledger_ || bytes >= size_) return;
    const size_t freed = size_ - bytes;
    ledger_->used -= freed;
    if (pinned_) ledger_->pinned -= freed;
    size_ = bytes;
}

void PromoMemory::Hold::Pin() {
    if (!ledger_ || pinned_) return;
    pinned_ = true;
    ledger_->pinned += size_;
}

}  // namespace snackline
