#pragma once
#include <utility>

namespace kestrim {

// Runs the action when it goes out of scope, on every way out, an exception among them. The action
// must not throw.
template <typename Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) : action_(std::move(action)) {}
    ~ScopeExit() { action_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action action_;
};

} // namespace kestrim
