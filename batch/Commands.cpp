/*
 * Reads the command line of kestrim-batch and hands the result to the command it names. A Parser
 * walks over the arguments once; the parse functions loop until they run out or an error is set,
 * trying an argument as an option first and as the index page last. The first error ends the
 * parsing, makes the parse function return nullopt, and is printed by runBatch() together with the
 * usage text.
 */
#include "batch/Commands.h"

#include "ui/messages/RunMessages.h"

#include <string_view>

namespace kestrim::batch {
namespace {

// A cursor over the arguments, where a non-empty error doubles as the failure flag that ends the
// parse loops. It refers to the argument vector without copying it, so the vector must outlive the
// parser.
struct Parser {
    const std::vector<std::string>& args;
    std::size_t next = 1;
    std::string error;

    bool done() const { return next >= args.size(); }
    // Does not check for the end: callers must have seen done() return false.
    const std::string& take() { return args[next++]; }
    // The argument that follows is the value whatever it looks like: after --save-dir, "--all" is
    // a folder name and not an option.
    bool value(std::string& into, std::string_view flag) {
        if (done()) {
            error = std::string(flag) + " needs a value";
            return false;
        }
        into = take();
        return true;
    }
    // A value the window would refuse is refused here with the window's message.
    void checkedValue(std::string& into, std::string_view flag, std::string (*refusal)(std::string_view)) {
        if (!value(into, flag))
            return;
        // An empty refusal means the value is accepted. A refused one is already stored in `into`,
        // but the error makes the parse function drop all the options.
        const std::string why = refusal(into);
        if (!why.empty())
            error = std::string(flag) + " \"" + into + "\": " + why;
    }
};

// One to three digits naming 1 to 100; nothing else (no sign, point, exponent or blanks).
bool isWholePercentage(std::string_view text) {
    // The length and digit tests come first, so that std::stoi can neither throw nor overflow.
    // "007" passes as 7; "0" and "101" fail the range below, and "1000" is too long.
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const int value = std::stoi(std::string(text));
    return value >= 1 && value <= 100;
}

// Parses the options shared by both commands; false when `arg` is none of them.
bool openOption(Parser& p, const std::string& arg, OpenOptions& open) {
    if (arg == "--all")
        open.all = true;
    else if (arg == "--mark-size")
        p.checkedValue(open.markSize, arg, markSizeRefusal);
    else if (arg == "--speed")
        p.checkedValue(open.speed, arg, speedRefusal);
    else
        return false;
    // True also when the value was missing or refused: the option was recognised, and p.error
    // tells of the failure.
    return true;
}

// The last resort for an argument that no option reader knew. A lone "-" is taken as a path, and
// an empty argument leaves the index empty, which ends in "no index file given". The parse
// functions look at p.error rather than at the result.
bool takeIndex(Parser& p, const std::string& arg, OpenOptions& open) {
    if (arg.size() > 1 && arg[0] == '-') {
        p.error = "unknown option " + arg;
        return false;
    }
    if (!open.index.empty()) {
        p.error = "more than one index file";
        return false;
    }
    open.index = arg;
    return true;
}

std::optional<OpenOptions> parseList(Parser& p) {
    OpenOptions open;
    while (!p.done() && p.error.empty()) {
        // The reference points into the argument vector, so it stays valid when an option takes
        // its value and moves the cursor on.
        const std::string& arg = p.take();
        if (!openOption(p, arg, open))
            takeIndex(p, arg, open);
    }
    // An earlier error is kept, as it names the cause more closely than a missing index would.
    if (p.error.empty() && open.index.empty())
        p.error = "no index file given";
    if (!p.error.empty())
        return std::nullopt;
    return open;
}

// Reads the options that only slim and estimate know; false leaves the argument to takeIndex().
bool slimOption(Parser& p, const std::string& arg, SlimCommandOptions& slim) {
    if (arg == "--save-dir") {
        // Read into a local first, so that the optional stays empty when no value follows.
        std::string dir;
        if (p.value(dir, arg))
            slim.saveDir = dir;
    } else if (arg == "--overwrite") {
        slim.overwrite = true;
    } else if (arg == "--lowsrc" || arg == "--no-lowsrc") {
        // One branch serves both spellings: the comparison gives true for --lowsrc and false for
        // --no-lowsrc, and the last one given wins. With neither, the optional stays empty, which
        // runOptions() turns into true.
        slim.lowsrc = arg == "--lowsrc";
    } else if (arg == "--replace" || arg == "--no-replace") {
        slim.replace = arg == "--replace";
    } else if (arg == "--remove") {
        slim.remove = true;
    } else if (arg == "--report") {
        slim.modern.report = true;
    } else if (arg == "--progressive") {
        slim.modern.progressive = true;
    } else if (arg == "--lazy") {
        slim.modern.lazy = true;
    } else if (arg == "--fit") {
        slim.modern.fit = true;
    } else if (arg == "--guard") {
        slim.modern.guard = true;
    } else if (arg == "--webp") {
        slim.modern.webp = true;
    } else if (arg == "--avif") {
        slim.modern.avif = true;
    } else if (arg == "--quality") {
        // When the value is missing, the && stops here and the message set by value() stands.
        if (p.value(slim.quality, arg) && !isWholePercentage(slim.quality))
            p.error = "--quality takes a whole number from 1 to 100, not \"" + slim.quality + "\"";
    } else {
        return false;
    }
    return true;
}

std::optional<SlimCommandOptions> parseSlim(Parser& p) {
    SlimCommandOptions slim;
    while (!p.done() && p.error.empty()) {
        const std::string& arg = p.take();
        if (!openOption(p, arg, slim.open) && !slimOption(p, arg, slim))
            takeIndex(p, arg, slim.open);
    }
    // Checked after the loop, so the order of the two options does not matter. The test is whether
    // --save-dir was given at all, so an empty folder name conflicts with --overwrite too.
    if (p.error.empty() && slim.saveDir && slim.overwrite)
        p.error = "--save-dir and --overwrite exclude each other";
    if (p.error.empty() && slim.open.index.empty())
        p.error = "no index file given";
    if (!p.error.empty())
        return std::nullopt;
    return slim;
}

std::optional<RestoreCommandOptions> parseRestore(Parser& p) {
    RestoreCommandOptions restore;
    // Serves only to collect the index through takeIndex(). The shared options are not offered
    // here, so "restore --all" is refused as an unknown option.
    OpenOptions open;
    while (!p.done() && p.error.empty()) {
        const std::string& arg = p.take();
        if (arg == "--force")
            restore.force = true;
        else
            takeIndex(p, arg, open);
    }
    if (p.error.empty() && open.index.empty())
        p.error = "no index file given";
    if (!p.error.empty())
        return std::nullopt;
    restore.index = open.index;
    return restore;
}

} // namespace

// Plain text with no tie to the parse functions, so an option that is added or changed there has
// to be entered here too.
std::string usageText() {
    return "usage: kestrim-batch list [--all] [--mark-size TEXT] [--speed TEXT] INDEX\n"
           "       kestrim-batch slim [--all] [--mark-size TEXT] [--save-dir TEXT | --overwrite]\n"
           "                          [--lowsrc | --no-lowsrc] [--replace | --no-replace] [--remove]\n"
           "                          [--quality 80|70|60|50|N] [--report]\n"
           "                          [--progressive] [--lazy] [--fit] [--guard] [--webp] [--avif] INDEX\n"
           "       kestrim-batch estimate FLAGS OF SLIM\n"
           "       kestrim-batch restore [--force] INDEX\n"
           "       kestrim-batch --help\n"
           "\n"
           "list  opens INDEX as the window's Open does and prints the resource list, a '*' marking the\n"
           "      resources over the mark size, then the size of the site and the download time.\n"
           "      --mark-size (Kb) and --speed (kbit/s) take numbers over 0; a comma may stand for the point.\n"
           "slim  opens INDEX, sets the processing options and runs the automatic processing.\n"
           "      --quality takes a whole number from 1 to 100 (80, 70, 60 and 50 are the preset buttons).\n"
           "      --progressive  replacement JPEGs drawn coarse to fine (progressive); LOW SRC may be left off\n"
           "      --lazy         loading=\"lazy\" decoding=\"async\" on rewritten IMG tags after a page's first two\n"
           "      --fit          a picture shown smaller than it is, with HEIGHT and WIDTH in the page, is made\n"
           "                     at twice the shown size, never larger than the original\n"
           "      --guard        a replacement whose luma SSIM to the original is under 0.95 is not used\n"
           "      --webp, --avif each picture the run handles is also offered to today's browsers as a WebP\n"
           "                     (GIFs losslessly) and an AVIF file, as alike to the original as its JPEG,\n"
           "                     in a <picture> element, where the file is smaller than the IMG's\n"
           "      --report writes kestrim-report.html into the output: the size and download time before\n"
           "      and after, and each picture's thumbnails, sizes and saving, or why it was passed over.\n"
           "estimate  runs slim without writing anything and prints the size of the site and the download\n"
           "      time before and after, as the report would show them.\n"
           "restore  opens the whole site of INDEX and puts the oldest backup (.bak) of each page back over\n"
           "      the page; the backups stay. Then the files that overwrite runs wrote beside the pictures\n"
           "      and that no page shows any more are removed. A page changed after the last run is\n"
           "      skipped unless --force is given.\n"
           "Message boxes are printed to standard error as 'Caption: text'. No settings file is used.\n"
           "Ctrl+C (or SIGTERM) stops the work after the picture in hand, leaving every page as it was or\n"
           "completely rewritten and the output whole, and exits with 130; a second one ends at once.\n";
}

int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             unsigned conversionWorkers) {
    // Help is recognised only as the first argument; in "list --help" it reaches takeIndex() and
    // is an unknown option.
    if (args.size() >= 2 && (args[1] == "--help" || args[1] == "-h" || args[1] == "help")) {
        out << usageText();
        return exitDone;
    }
    Parser parser{args};
    const std::string command = args.size() >= 2 ? args[1] : std::string();
    // Skips the program's name and the command. Without a command this lies past the end, but then
    // nothing is parsed.
    parser.next = 2;
    if (command == "list") {
        // When parsing fails, control falls through to the error output at the end, with
        // parser.error set.
        if (auto options = parseList(parser))
            return runList(*options, out, err);
    } else if (command == "slim" || command == "estimate") {
        // estimate takes the same options as slim; runOptions() drops --report for it, as a dry
        // run writes no report.
        if (auto options = parseSlim(parser)) {
            options->conversionWorkers = conversionWorkers;
            return command == "slim" ? runSlim(*options, out, err) : runEstimate(*options, out, err);
        }
    } else if (command == "restore") {
        if (auto options = parseRestore(parser))
            return runRestore(*options, out, err);
    } else {
        parser.error = command.empty() ? "no command given" : "unknown command " + command;
    }
    err << "kestrim-batch: " << parser.error << "\n" << usageText();
    return exitUsage;
}

} // namespace kestrim::batch
