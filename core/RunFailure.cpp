/*
 * Collects failures without repeats and formats them for display, with a set deciding what is new
 * and a list keeping the order.
 */
#include "core/RunFailure.h"

#include "platform/HostPath.h"

namespace kestrim {

void RunFailures::add(std::string path, std::string reason) {
    // The set takes copies, so both strings are still whole when the list moves from them.
    if (seen_.emplace(path, reason).second)
        list_.push_back({std::move(path), std::move(reason)});
}

void RunFailures::clear() {
    list_.clear();
    seen_.clear();
}

std::string runFailureLine(const RunFailure& failure) {
    return failure.path.empty() ? failure.reason : platform::toHostPath(failure.path) + ": " + failure.reason;
}

std::string runFailuresText(const RunFailures& failures) {
    std::string text;
    for (const RunFailure& failure : failures) {
        if (!text.empty())
            text += '\n';
        text += runFailureLine(failure);
    }
    return text;
}

} // namespace kestrim
