// BoundedRecord: the latest entries of a record that would otherwise grow for as long as the
// game runs (ad requests, game events, attribution events). It keeps the newest `Kept` entries
// and counts every entry ever added, so a reader that remembers how many it has seen finds the
// new ones with After(seen) while days of play keep memory flat.
// Depends on the standard library only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

namespace depot {

template <class T, std::size_t Kept>
class BoundedRecord {
  public:
    static constexpr std::size_t kKept = Kept;

    void Add(T entry) {
        entries_.push_back(std::move(entry));
        if (entries_.size() > Kept) {
            entries_.pop_front();
            ++forgotten_;
        }
    }
    // The kept entries, oldest first.
    const std::deque<T>& kept() const { return entries_; }
    // Every entry ever added, also those no longer kept.
    std::size_t count() const { return forgotten_ + entries_.size(); }
    // The entries added after the first `seen`, as far as they are still kept.
    std::vector<T> After(std::size_t seen) const {
        const std::size_t first = std::max(seen, forgotten_) - forgotten_;
        if (first >= entries_.size()) {
            return {};
        }
        return {entries_.begin() + static_cast<std::ptrdiff_t>(first), entries_.end()};
    }

  private:
    std::deque<T> entries_;
    std::size_t forgotten_ = 0;  // dropped from the front
};

}  // namespace depot
