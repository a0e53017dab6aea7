#include "core/RunFailure.h"

#include "platform/HostPath.h"

namespace kestrim {

std::string runFailuresText(const std::vector<RunFailure>& failures) {
    std::string text;
    for (const RunFailure& failure : failures) {
        if (!text.empty())
            text += '\n';
        text += platform::toHostPath(failure.path) + ": " + failure.reason;
    }
    return text;
}

} // namespace kestrim
