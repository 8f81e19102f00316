// ExitChain: the routines that run at every end of the program, the last
// linked first (each part links its exit step at start-up).
#pragma once

#include <functional>
#include <vector>

namespace vorlix {

class ExitChain {
 public:
  using Step = std::function<void()>;

  // Puts a routine at the head of the chain.
  void Link(Step step) { steps_.push_back(std::move(step)); }

  // Runs every linked routine, head first, once. A step that throws does not
  // stop the rest from running.
  void Run() {
    while (!steps_.empty()) {
      Step step = std::move(steps_.back());
      steps_.pop_back();
      try {
        step();
      } catch (...) {
      }
    }
  }

  std::size_t Size() const { return steps_.size(); }

 private:
  std::vector<Step> steps_;
};

}  // namespace vorlix
