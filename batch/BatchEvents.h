#pragma once
#include "run/RunCaller.h"
#include "ui/messages/Message.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace kestrim::batch {

// The batch command as the caller of its opening and its run: every message the window would show
// becomes one line "Caption: text" on the error stream (line breaks inside the text printed as
// " | "), except the run's report where it is held back; the report is kept for the command's
// own output.
class BatchEvents final : public RunCaller {
  public:
    BatchEvents(std::ostream& messages, bool printReport) : messages_(messages), printReport_(printReport) {}

    void tell(const RunEvent& event) override;
    // Ctrl+C or a kill came (see platform::StopOnSignals, which main() sets up).
    bool stopRequested() override;
    void print(const Message& message);

    // The text of the run's report, when the run made one.
    const std::optional<std::string>& report() const { return report_; }

  private:
    std::ostream& messages_;
    bool printReport_;
    std::optional<std::string> report_;
};

// The one-line form of a message text.
std::string singleLine(std::string_view text);

} // namespace kestrim::batch
