#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace nelvi::tasks {

// A set of 8-bit day numbers (weekdays, days of the month). Each member
// occurs once; members enumerate in ascending order.
class DaySet {
 public:
  DaySet() = default;
  DaySet(std::initializer_list<std::uint8_t> members) {
    for (auto m : members) insert(m);
  }

  void insert(std::uint8_t day) { words_[day >> 6] |= bit(day); }
  void erase(std::uint8_t day) { words_[day >> 6] &= ~bit(day); }
  bool contains(std::uint8_t day) const { return (words_[day >> 6] & bit(day)) != 0; }
  bool empty() const { return (words_[0] | words_[1] | words_[2] | words_[3]) == 0; }
  std::size_t size() const {
    std::size_t n = 0;
    for (auto w : words_) n += static_cast<std::size_t>(std::popcount(w));
    return n;
  }

  // Visits the members in ascending order, touching only the set bits.
  template <class F>
  void for_each(F&& f) const {
    for (unsigned i = 0; i < words_.size(); ++i) {
      for (std::uint64_t w = words_[i]; w != 0; w &= w - 1)
        f(static_cast<std::uint8_t>(i * 64 + static_cast<unsigned>(std::countr_zero(w))));
    }
  }

  std::vector<std::uint8_t> members() const {
    std::vector<std::uint8_t> out;
    for_each([&](std::uint8_t d) { out.push_back(d); });
    return out;
  }

  friend bool operator==(const DaySet&, const DaySet&) = default;

 private:
  static constexpr std::uint64_t bit(std::uint8_t day) { return std::uint64_t{1} << (day & 63); }

  std::array<std::uint64_t, 4> words_{};
};

}  // namespace nelvi::tasks
