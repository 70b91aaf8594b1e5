// The cross-promotion's memory budget. Every buffer the promotion holds for a while (a picture being
// downloaded, the bytes of one being read from the device, a decoder and what it decodes, a picture kept
// for the screen) is taken from here first, so that the whole promotion stays under one budget whatever
// its data file names. A hold gives its bytes back when it goes; one taken for the long run (a picture
// on screen) is pinned, so that a request that could only ever fit once pinned memory left is refused
// at once instead of waiting for ever.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

namespace snackline {

class PromoMemory {
    struct Ledger {
        size_t budget = 0, used = 0, pinned = 0, peak = 0;
    };

public:
    class Hold {
    public:
        Hold() = default;
        Hold(Hold&& o) noexcept;
        Hold& operator=(Hold&& o) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { Release(); }

        size_t size() const { return size_; }
        // Gives back all but `bytes` of it (a hold never grows).
        void ShrinkTo(size_t bytes);
        void Release() { ShrinkTo(0); }
        // Held for the long run from now on.
        void Pin();

    private:
        friend class PromoMemory;
        std::shared_ptr<Ledger> ledger_;
        size_t size_ = 0;
        bool pinned_ = false;
    };

    explicit PromoMemory(size_t budget);

    // A hold of `bytes`; nullopt when it would take the promotion past its budget.
    std::optional<Hold> Take(size_t bytes);
    // Whether `bytes` could be had once every hold that is not pinned has been given back.
    bool CouldFit(size_t bytes) const { return bytes <= ledger_->budget - ledger_->pinned; }

    size_t budget() const { return ledger_->budget; }
    size_t used() const { return ledger_->used; }
    size_t peak() const { return ledger_->peak; }

private:
    // Shared with the holds, which may outlive the promotion (in a sequence's frame).
    std::shared_ptr<Ledger> ledger_;
};

}  // namespace snackline
