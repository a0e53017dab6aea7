#pragma once
#include <string>
#include <string_view>

// How this host tells two file paths apart. Windows file systems match names without regard to
// letter case; the usual Linux ones do not, so "site" and "SITE" are two directories there and
// "a.jpg" and "A.jpg" two files. Every comparison of file paths goes through these functions;
// comparisons of reference text inside pages (tag and attribute names, a reference searched for
// in a page) stay caseless and do not belong here.
namespace kestrim::platform {

// True where the host matches file names without regard to letter case.
bool pathCompareFolds();

// The form in which this host compares system paths: every separator a backslash, the drive
// letter lowered, and the rest folded to lower case only where the host folds. Two paths name the
// same place, as far as their spelling tells, when their keys are equal.
std::string pathKey(std::string_view systemPath);
// Appends pathKey(systemPath) to `key`, so that a caller can reuse one buffer for its lookups.
void appendPathKey(std::string& key, std::string_view systemPath);

bool pathsEqual(std::string_view a, std::string_view b);

// `path` begins with `prefix` by the same rule (a text prefix: callers add the separator).
bool pathStartsWith(std::string_view path, std::string_view prefix);

} // namespace kestrim::platform
