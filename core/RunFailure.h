#pragma once
#include <string>
#include <vector>

namespace kestrim {

// Something a run meant to write or make and could not: a page not written, a backup or a copy
// not made, a picture given up through a failure rather than through a rule. The path is in
// system form.
struct RunFailure {
    std::string path;
    std::string reason;
};

// One line per failure, "path: reason", the paths in host form.
std::string runFailuresText(const std::vector<RunFailure>& failures);

} // namespace kestrim
