#pragma once
#include "run/RunCaller.h"

#include <functional>
#include <variant>
#include <vector>

namespace kestrim::test {

// A caller of the lower layers and the run service for tests: records every event and every
// progress report in order, and answers the run's questions (its checks after the backups, whether
// to stop) as told.
class RecordedEvents : public RunCaller {
public:
    void tell(const RunEvent& event) override { events.push_back(event); }
    void progress(const RunProgress& report) override { progressShown.push_back(report); }
    bool startChecksPass() override { return startChecks ? startChecks() : true; }
    bool stopRequested() override { return stopWhen && stopWhen(*this); }

    // The recorded events of one kind, in order.
    template <typename Event>
    std::vector<Event> all() const {
        std::vector<Event> found;
        for (const RunEvent& event : events)
            if (const auto* e = std::get_if<Event>(&event))
                found.push_back(*e);
        return found;
    }
    template <typename Event>
    std::size_t count() const {
        return all<Event>().size();
    }

    std::vector<RunEvent> events;
    std::vector<RunProgress> progressShown;
    std::function<bool()> startChecks; // empty: the checks pass
    // Asked whether to stop, with what has been recorded so far; empty: never.
    std::function<bool(const RecordedEvents&)> stopWhen;
};

} // namespace kestrim::test
