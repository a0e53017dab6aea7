#include "tests/support/GermanNumbers.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace kestrim::test {
namespace {

bool useGerman() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
        if (std::setlocale(LC_NUMERIC, name))
            return std::localeconv()->decimal_point == std::string(",");
    return false;
}

// A folder this process made, removed with everything in it when the process ends.
struct RemovedAtExit {
    std::filesystem::path dir;
    ~RemovedAtExit() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

// A German locale made from the system's locale sources, once per process, in a folder of the
// process's own that goes with it.
bool makeGerman() {
    static const bool made = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("kestrim-locales-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        static const RemovedAtExit removed{dir};
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0 && !std::filesystem::exists(dir / "de_DE.UTF-8" / "LC_NUMERIC"))
            return false;
        setenv("LOCPATH", dir.c_str(), 1);
        return true;
    }();
    return made;
}

} // namespace

GermanNumbers::GermanNumbers() { available_ = useGerman() || (makeGerman() && useGerman()); }

GermanNumbers::~GermanNumbers() { std::setlocale(LC_NUMERIC, "C"); }

} // namespace kestrim::test
