// HeapBudget: the "largest free block" that every allocation of the screen
// library and the form editor is checked against. Unlimited in the program;
// tests set it to reach the shortage paths.
#pragma once

#include <cstddef>
#include <limits>

namespace vorlix {

class HeapBudget {
 public:
  static constexpr std::size_t Unlimited = std::numeric_limits<std::size_t>::max();

  explicit HeapBudget(std::size_t budget = Unlimited) : free_(budget) {}

  // Size of the largest block that could be had now.
  std::size_t LargestFreeBlock() const { return free_; }
  // True when a block of `size` bytes may be taken: the largest free block
  // must be larger than the block.
  bool Has(std::size_t size) const { return free_ > size; }
  // Accounts for a block taken and a block given back.
  void Take(std::size_t size) {
    if (free_ != Unlimited) free_ = size > free_ ? 0 : free_ - size;
  }
  void Give(std::size_t size) {
    if (free_ != Unlimited) free_ += size;
  }
  void SetBudget(std::size_t budget) { free_ = budget; }

 private:
  std::size_t free_;
};

}  // namespace vorlix
