// The latest entries of a record that grows for as long as the game runs (sounds played, haptics, log
// lines, opened links), with the count of every entry ever added. Tests read the recent ones back; a
// long run keeps only `capacity` of them, so its memory stays flat.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>

namespace platform {

template <class T>
class RecentList {
public:
    explicit RecentList(size_t capacity = 1024) : capacity_(capacity > 0 ? capacity : 1) {}

    // Adds an entry; past `capacity` the oldest kept one goes.
    void push_back(T value) {
        if (kept_.size() == capacity_) kept_.pop_front();
        kept_.push_back(std::move(value));
        ++total_;
    }
    // Every entry ever added, kept or not.
    uint64_t total() const { return total_; }
    // The kept entries, oldest first.
    size_t size() const { return kept_.size(); }
    bool empty() const { return kept_.empty(); }
    const T& operator[](size_t i) const { return kept_[i]; }
    const T& back() const { return kept_.back(); }
    auto begin() const { return kept_.begin(); }
    auto end() const { return kept_.end(); }
    size_t capacity() const { return capacity_; }
    // Forgets the kept entries; the total still counts them.
    void clear() { kept_.clear(); }

private:
    size_t capacity_;
    std::deque<T> kept_;
    uint64_t total_ = 0;
};

}  // namespace platform
