#pragma once
#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kestrim {

// Something a run meant to write or make and could not: a page not written, a backup or a copy
// not made, a picture given up through a failure rather than through a rule. The path is in
// system form; empty when the failure is the run's own (it had to stop).
struct RunFailure {
    std::string path;
    std::string reason;
};

// The failures of one run in the order they happened, each kept once however often it recurs
// (a page that cannot be written fails again for every picture it shows).
class RunFailures {
public:
    void add(std::string path, std::string reason);
    void clear();
    bool empty() const { return list_.empty(); }
    std::size_t size() const { return list_.size(); }
    const RunFailure& operator[](std::size_t i) const { return list_[i]; }
    auto begin() const { return list_.begin(); }
    auto end() const { return list_.end(); }

private:
    std::vector<RunFailure> list_;
    std::set<std::pair<std::string, std::string>> seen_;
};

// "path: reason" with the path in host form, or the reason alone.
std::string runFailureLine(const RunFailure& failure);
// One line per failure.
std::string runFailuresText(const RunFailures& failures);

} // namespace kestrim
