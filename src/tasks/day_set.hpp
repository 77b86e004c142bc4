#pragma once

#include <bitset>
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

  void insert(std::uint8_t day) { bits_.set(day); }
  void erase(std::uint8_t day) { bits_.reset(day); }
  bool contains(std::uint8_t day) const { return bits_.test(day); }
  bool empty() const { return bits_.none(); }
  std::size_t size() const { return bits_.count(); }

  template <class F>
  void for_each(F&& f) const {
    for (unsigned d = 0; d < 256; ++d)
      if (bits_.test(d)) f(static_cast<std::uint8_t>(d));
  }

  std::vector<std::uint8_t> members() const {
    std::vector<std::uint8_t> out;
    for_each([&](std::uint8_t d) { out.push_back(d); });
    return out;
  }

  friend bool operator==(const DaySet&, const DaySet&) = default;

 private:
  std::bitset<256> bits_;
};

}  // namespace nelvi::tasks
