/*
 * Turns the program's arguments into one action, with a path or a problem text. parseCommandLine
 * sorts options from paths and passes over those meant for Qt; a single remaining path goes
 * through pathOf, which accepts plain paths and file: URIs. Helpers report failure through a
 * problem string, and the first problem found is the one kept. The argument list must not include
 * the program's own name, since the first entry is read like the others.
 */
#include "ui/program/CommandLine.h"

#include "core/Text.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

namespace kestrim {
namespace {

// Qt's documented options, which its application object takes out of the arguments itself.
constexpr std::array qtValueOptions{"-platform", "-platformpluginpath", "-platformtheme", "-plugin",
                                    "-qmljsdebugger", "-qwindowgeometry", "-qwindowicon", "-qwindowtitle",
                                    "-session", "-style", "-stylesheet", "-display", "-geometry"};
// Kept apart from the options above because these take no value, so the argument after them is
// still read.
constexpr std::array qtFlagOptions{"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};

bool isOneOf(std::string_view arg, const auto& options) {
    return std::find(options.begin(), options.end(), arg) != options.end();
}

// A Qt option given as "-style=fusion".
bool isQtOptionWithValue(std::string_view arg) {
    // In "-style=fusion" the sign is at 6, so "-style" is looked up. Only options that take a
    // value are accepted in this form.
    const std::size_t equals = arg.find('=');
    return equals != std::string_view::npos && isOneOf(arg.substr(0, equals), qtValueOptions);
}

// Gives 0 to 15, or -1 for a character that is no hexadecimal digit: 'b' and 'B' are both 11.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Replaces each %XX by its byte and gives nullopt for a broken escape, so a damaged name is
// refused rather than opened as another one.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text, so "%4" at the end is refused. The second digit is
        // read only when the first is valid, which keeps the index in range.
        const int high = i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(text[i + 2]) : -1;
        // "%00" is refused as well, because a zero byte would end the path early in system calls
        // that take C strings.
        if (low < 0 || (high == 0 && low == 0))
            return std::nullopt;
        // "%20" gives 2 * 16 + 0 = 32, a space.
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// "scheme://..." names something else than a host path.
bool looksLikeUri(std::string_view arg) {
    const std::size_t colon = arg.find("://");
    if (colon == std::string_view::npos || colon == 0)
        return false;
    return std::all_of(arg.begin(), arg.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
               c == '.';
    });
}

// The host path of a file: URI ("file:///site/My%20Page.htm", "file://localhost/...",
// "file:/site/..."); the problem text when it names no local file.
std::string fileUriPath(std::string_view uri, std::string& problem) {
    // Drops "file:", which the caller has already found in any mix of upper and lower case.
    std::string_view rest = uri.substr(5);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !equalsNoCase(host, "localhost")) {
            problem = "cannot open a file of another computer: " + std::string(uri);
            return {};
        }
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    // The query and fragment are cut before decoding, so an escaped "#" stays part of the name:
    // "/a%23b.htm#top" becomes "/a#b.htm".
    rest = rest.substr(0, rest.find_first_of("?#"));
    const std::optional<std::string> decoded = percentDecoded(rest);
    // Only an absolute path is accepted, so "file:site/a.htm" is refused.
    if (!decoded || !decoded->starts_with('/')) {
        problem = "not a file URI that names a file: " + std::string(uri);
        return {};
    }
    return *decoded;
}

std::string pathOf(const std::string& arg, const std::string& currentDirectory, std::string& problem) {
    if (arg.size() >= 5 && equalsNoCase(std::string_view(arg).substr(0, 5), "file:"))
        return fileUriPath(arg, problem);
    if (looksLikeUri(arg)) {
        problem = "only files on this computer can be opened: " + arg;
        return {};
    }
    if (arg.empty()) {
        problem = "an empty PATH names no file";
        return {};
    }
    std::filesystem::path path(arg);
    if (path.is_relative())
        path = std::filesystem::path(currentDirectory) / path;
    // Works on the text alone, without looking at the disk: "../site/a.htm" from "/home/user"
    // becomes "/home/site/a.htm".
    return path.lexically_normal().string();
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args, const std::string& currentDirectory) {
    CommandLine line;
    std::vector<std::string> paths;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The test for an empty argument guards arg[0]. A lone "-" counts as a path, as does
        // everything after "--".
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            paths.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            // Returns at once, so help wins over an unknown option given earlier.
            return {CommandLine::Action::Help, {}, {}};
        } else if (arg == "--version") {
            return {CommandLine::Action::Version, {}, {}};
        } else if (isOneOf(arg, qtValueOptions)) {
            // The value is skipped unread, so it is not taken for a path even when it looks like
            // one. If it is missing, the loop simply ends.
            ++i; // its value belongs to Qt too
        } else if (!isOneOf(arg, qtFlagOptions) && !isQtOptionWithValue(arg) && line.problem.empty()) {
            line.problem = "unknown option " + arg;
        }
    }
    // Each later check runs only while there is no problem, so the user sees the first cause and
    // not one that follows from it.
    if (line.problem.empty() && paths.size() > 1)
        line.problem = "one PATH at most, not " + std::to_string(paths.size());
    if (line.problem.empty() && paths.size() == 1)
        line.path = pathOf(paths[0], currentDirectory, line.problem);
    if (!line.problem.empty()) {
        line.action = CommandLine::Action::Fail;
        // A failed result carries no path.
        line.path.clear();
    }
    return line;
}

std::string usageText() {
    return "Usage: kestrim [PATH]\n"
           "       kestrim --help | --version\n"
           "\n"
           "Kestrim makes a web site kept as files on this computer lighter to download.\n"
           "Without PATH it opens its window; with PATH (the site's index page, as a path\n"
           "or a file:// URI) it opens that page as the Open button would.\n"
           "\n"
           "  -h, --help     print this text and exit\n"
           "      --version  print the version and exit\n"
           "\n"
           "Qt's own options (-platform, -style, ...) are passed to Qt.\n"
           "kestrim-batch lists and slims a site without a window.\n";
}

// The pieces are joined at compile time, so KESTRIM_VERSION has to be a macro that gives a string
// literal.
std::string versionText() { return "kestrim " KESTRIM_VERSION "\n"; }

} // namespace kestrim
