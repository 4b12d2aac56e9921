#pragma once
// Runs an action when the scope ends, also when an exception leaves it: for state that a handler
// sets for the length of one call and must never leave behind.

#include <utility>

namespace fillmap {

template <typename Action>
class ScopeExit {
 public:
  explicit ScopeExit(Action action) : action_(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() { action_(); }

 private:
  Action action_;
};

}  // namespace fillmap
