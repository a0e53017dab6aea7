/*
 * Turns the events of a run into message boxes and checks the figures a user types. An event
 * enters through messageFor, which lets std::visit pick the Wording overload for its type; the
 * longer texts are built by helper functions that the overloads call. Nothing is shown or stored
 * here: the caller gets a Message, or nullopt where there is nothing to say. The figure checks
 * work the other way round, returning the reason for a refusal, or an empty string when the text
 * can be used.
 */
#include "ui/messages/RunMessages.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "platform/HostPath.h"
#include "platform/HostSystem.h"
#include "scan/Figures.h"

namespace kestrim {
namespace {

std::string host(std::string_view path) {
    return platform::toHostPath(path);
}

// A page may hold a great many absolute references, or one that runs on for a long way: the
// refusal names enough of them for the user to find the page and see what to mend.
constexpr std::size_t maxShownReferences = 20;
// Counted in bytes, not characters, and without the three dots that mark a cut.
constexpr std::size_t maxShownReferenceLength = 200;

// Cuts a long reference at a character boundary of UTF-8. Bytes of the form 10xxxxxx continue a
// character, so the cut moves back until the first dropped byte starts one. If a two-byte
// character fills positions 199 and 200, the cut goes from 200 to 199 and the whole character is
// dropped. The argument is taken by value because it is changed in place.
std::string shortened(std::string reference) {
    if (reference.size() > maxShownReferenceLength) {
        std::size_t cut = maxShownReferenceLength;
        while (cut > 0 && (static_cast<unsigned char>(reference[cut]) & 0xC0) == 0x80)
            --cut; // not inside a character of several bytes
        reference.resize(cut);
        reference += "...";
    }
    return reference;
}

// Lists up to maxShownReferences references, one to a line, and then counts the rest: 25
// references give 20 lines and "and 5 more in the same page". The page is repeated on each line
// because the suffix is built once and appended to every reference shown.
std::string absoluteReferencesText(const events::AbsoluteReferences& found) {
    std::string text = "Kestrim Found an Absolute File Reference.  It cannot process";
    text += " HTML files that contain absolute file references.";
    text += "\r\n\r\n";
    text += "The files that have been referenced absolutely are: ";
    text += "\r\n\r\n";
    const std::string where = " (in " + host(found.page) + ")";
    std::size_t shown = 0;
    for (const std::string& reference : found.references) {
        if (shown == maxShownReferences)
            break;
        if (shown > 0)
            text += "\r\n";
        // The conversion to host form comes before the shortening, so the length limit applies to
        // the text the user sees.
        text += shortened(host(reference)) + where;
        ++shown;
    }
    // Compares with the number actually shown, so a list of 20 or fewer gets no closing line and
    // the subtraction cannot wrap below zero.
    if (found.references.size() > shown)
        text += "\r\nand " + std::to_string(found.references.size() - shown) + " more in the same page";
    return text;
}

// The shift by 20 divides the limit by 1048576 to give whole megabytes: a limit of 8388608 bytes
// would read as 8 MB. Taking the figure from the constant keeps the text right when the limit
// changes.
std::string pageTooLargeText(std::string_view path) {
    return "The page " + host(path) + " is larger than " + std::to_string(platform::pageByteLimit >> 20) +
           " MB, so Kestrim does not read it: nothing it refers to is listed, and it is not rewritten.";
}

constexpr const char* wholeQualityText = "The compression factor must be a whole number from 1 to 100.";
// Shared by the refusal to start a manual compression and by the NoPreview event, so both show the
// same words.
constexpr const char* chooseCompressionText = "Please Select a level of compression";

// Results that name no icon get MessageIcon::None from the default in Message. The switch has no
// default label, which lets a compiler warn when a new reason is added without a text.
Message startRefusalMessage(events::StartRefusal reason) {
    using events::StartRefusal;
    switch (reason) {
    case StartRefusal::CompressionNotChosen:
        return {"Please choose a level of compression", "Kestrim Compression Level"};
    case StartRefusal::OtherQualityInvalid:
        return {wholeQualityText, "Kestrim Compression Level", MessageIcon::Exclamation};
    case StartRefusal::NoReplacementOption:
        return {"Please Select an Image Replacement Option", "Kestrim Image Replacement"};
    case StartRefusal::SaveDirMissing:
        return {"Please enter a directory to save the altered HTML in", "Kestrim Save Directory"};
    case StartRefusal::InvalidSaveDrive:
        return {
            "The drive you have entered does not exist, or is not capable of saving and entire site onto it.",
            "Kestrim Invalid Save Drive", MessageIcon::Exclamation};
    case StartRefusal::NoManualOption:
        return {"Please Select an Image replacement option", "Kestrim Missing Image Option"};
    case StartRefusal::ManualCompressionNotChosen:
        return {chooseCompressionText, "Kestrim Compression Level"};
    }
    // Reached only for a value that no case names; the box is then empty.
    return {};
}

// Each case gives what is wrong with the directory and what to do about it, and box puts both into
// the same frame. The directory is shown as the event spells it, without passing through host().
Message saveDirRefusalMessage(const events::SaveDirRefused& refused) {
    using events::SaveDirProblem;
    const std::string elsewhere = "Please choose another directory.";
    // For directories refused because of what they contain: an empty one, or an earlier output of
    // this site, would be accepted in their place.
    const std::string emptyOrOwn =
        "Please choose an empty directory, or one that Kestrim made for this site.";
    // Captures by reference, which is sound because the lambda is used only inside this call. The
    // reason completes the sentence begun with the directory's name, so it has to start with a
    // verb and end with a full stop.
    const auto box = [&](const std::string& why, const std::string& what) {
        return Message{"The save directory " + refused.shownDir + " " + why + "\n" + what,
                       "Kestrim Save Directory", MessageIcon::Exclamation};
    };
    switch (refused.problem) {
    case SaveDirProblem::NotFound:
        return box("cannot be found on the disk.", elsewhere);
    case SaveDirProblem::Root:
        return box("is the root of a drive.", elsewhere);
    case SaveDirProblem::IndexDirectory:
        return box("is the directory of the index file, whose pages it would overwrite.",
                   "Please choose another directory, or check \"Overwrite Original HTML\".");
    case SaveDirProblem::HoldsIndexDirectory:
        return box("holds the directory of the index file.", elsewhere);
    case SaveDirProblem::HoldsSiteFiles:
        return box("holds files of this site, which the output would overwrite.", elsewhere);
    case SaveDirProblem::OtherSitesOutput:
        return box("holds the output of another site.", emptyOrOwn);
    case SaveDirProblem::ForeignPages:
        return box("holds pages that are not an earlier output of this site.", emptyOrOwn);
    case SaveDirProblem::ForeignFiles:
        return box("holds files that are not an earlier output of this site.", emptyOrOwn);
    }
    return {};
}

const char* const waitText = "Please wait until it has finished, then start again.";

// The visitor behind messageFor. std::visit needs a matching overload for each type the event can
// hold and the same return type from all of them, so the overloads that produce no message still
// return an optional. A new event type needs its own overload here before the program compiles.
// The struct holds no state, so a temporary is enough for a visit.
struct Wording {
    std::optional<Message> operator()(const events::AbsoluteReferences& e) const {
        return Message{absoluteReferencesText(e), "Kestrim Cannot Process File"};
    }
    std::optional<Message> operator()(const events::PageTooLarge& e) const {
        return Message{pageTooLargeText(e.page), "Open File Error"};
    }
    std::optional<Message> operator()(const events::PageNotOpened& e) const {
        return Message{"Cannot Open" + host(e.page), "Open File Error"};
    }
    std::optional<Message> operator()(const events::ImageMissing& e) const {
        return Message{"The image " + e.hostPath + " does not exist!", "Image Does not exist"};
    }
    std::optional<Message> operator()(const events::NothingOverMark&) const {
        return Message{"There are no images in the selected HTML file(s) that are over the mark size.",
                       "No Images to Bust."};
    }
    std::optional<Message> operator()(const events::StartRefused& e) const {
        return startRefusalMessage(e.reason);
    }
    std::optional<Message> operator()(const events::SaveDirRefused& e) const {
        return saveDirRefusalMessage(e);
    }
    std::optional<Message> operator()(const events::SiteBusy&) const {
        // The first piece is made a std::string because two C strings cannot be joined with +.
        return Message{std::string("Another Kestrim run is working on this site.\n") + waitText,
                       "Kestrim Site Busy", MessageIcon::Exclamation};
    }
    std::optional<Message> operator()(const events::SaveDirBusy&) const {
        return Message{std::string("Another Kestrim run is writing into this save directory.\n") + waitText,
                       "Kestrim Save Directory Busy", MessageIcon::Exclamation};
    }
    // Returns nullopt rather than an empty Message, so the caller can tell an event without a box
    // from a box without text.
    std::optional<Message> operator()(const events::PassStarted&) const { return std::nullopt; }
    std::optional<Message> operator()(const events::OutsideImage& e) const {
        return Message{"The image " + fileNamePart(e.path) +
                           " is not in a subdirectory of the current HTML directory."
                           "  Kestrim cannot bust this image.  You may wish to alter the location of this "
                           "image and rebust this project,"
                           " or compress this image manually with a third party graphics product.",
                       "Kestrim Filepath Error"};
    }
    std::optional<Message> operator()(const events::ReferenceNotFound& e) const {
        return Message{"Cannot find the image " + e.reference + " in the file " + host(e.page),
                       "Kestrim Missing Image"};
    }
    std::optional<Message> operator()(const events::PageNotAltered& e) const {
        return Message{"Cannot alter " + host(e.path), "kestrim"};
    }
    std::optional<Message> operator()(const events::RowDropped&) const { return std::nullopt; }
    std::optional<Message> operator()(const events::SavedAs&) const { return std::nullopt; }
    std::optional<Message> operator()(const events::SiteBusted& e) const {
        return Message{siteReportText(e.bytes, e.outsideImages), "Kestrim Site Busted!"};
    }
    // Words two kinds of stop. When images were being removed, the counts are given as pages and
    // leftAsIs is not mentioned; otherwise they are given as images.
    std::optional<Message> operator()(const events::RunStopped& e) const {
        // Ends both messages, so the user learns in either case where the files are and that the
        // backups remain.
        const std::string kept = host(e.output) + " holds everything the pages show, and every page keeps its backup.";
        if (e.removing)
            return Message{"Removing was stopped. The images were removed from " + std::to_string(e.done) +
                               " pages; the other " + std::to_string(e.notReached) + " pages are as they were.\n" +
                               kept,
                           "Kestrim Stopped"};
        // The total is not carried by the event but added up from its three counts: 10 converted,
        // 3 left as they are and 7 not reached make 20 selected images.
        const std::size_t total = e.done + e.leftAsIs + e.notReached;
        return Message{"Processing was stopped. Of the " + std::to_string(total) + " selected images, " +
                           std::to_string(e.done) + " were converted, " + std::to_string(e.leftAsIs) +
                           " were left as they are and " + std::to_string(e.notReached) +
                           " were not reached.\nEach page is either completely rewritten or as it was; " + kept,
                       "Kestrim Stopped"};
    }
    // The status number goes into the caption, which leaves the text itself free for advice.
    std::optional<Message> operator()(const events::PictureNotLoaded& e) const {
        return Message{"An error occurred while loading " + host(e.path) +
                           ".  Please check the file format is GIF or JPG before trying again.",
                       "Error " + std::to_string(e.status), MessageIcon::Information};
    }
    std::optional<Message> operator()(const events::NoPreview&) const {
        return Message{chooseCompressionText, "Kestrim Compression Level"};
    }
    std::optional<Message> operator()(const events::PreviewLarger&) const {
        return Message{"The compressed image is larger than the original, so the original is kept.",
                       "Kestrim Image Kept"};
    }
    std::optional<Message> operator()(const events::UsersFileKept& e) const {
        return Message{"The file " + host(e.kept) +
                           " is already there and may be a file of your own, so it is kept and this image "
                           "is saved as " +
                           host(e.target) + ".",
                       "Kestrim Image Kept"};
    }
    std::optional<Message> operator()(const events::NoImagesLeft&) const {
        return Message{"No images left to bust!", "Kestrim No Images Left"};
    }
};

} // namespace

// The result depends on the event alone, so the same event gives the same words wherever it is
// shown.
std::optional<Message> messageFor(const RunEvent& event) {
    return std::visit(Wording{}, event);
}

Message runFailuresMessage(const RunFailures& failures) {
    return {runFailuresText(failures), "Kestrim Errors", MessageIcon::Exclamation};
}

// Builds the report in two steps: the size, and then the list of images that could not be handled,
// which is left out when there are none.
std::string siteReportText(std::int64_t totalBytes, const std::vector<std::string>& outsideImages) {
    // Divides as floating point so that the fraction reaches the rounding: 1536 bytes are 1.5 Kb
    // here, where an integer division would already have dropped the half.
    const long long kilobytes = roundHalfEven(static_cast<double>(totalBytes) / 1024.0);
    std::string text =
        "Your Site has been compressed.  All Images have had Height, Width and Alt attributes added.\n"
        "The total size of your site in compressed form is " +
        std::to_string(kilobytes) + " Kb.\n";
    if (outsideImages.empty())
        return text;
    text +=
        "\nHowever, some files could not be busted, because they are not in a subdirectory of the directory "
        "where the index html file lives.  They are: \n\n";
    for (const std::string& path : outsideImages)
        text += host(path) + ", \n";
    return text;
}

// The checks run from the text to the value: first whether it is a number, then its sign, then its
// size. A large negative number is therefore told that it must be greater than zero, not that it
// is too large.
std::string markSizeRefusal(std::string_view text) {
    const std::optional<double> number = scan::readDecimal(text);
    if (!number)
        return "The filter size must be a number of Kb, such as 30 or 62.5.";
    if (*number <= 0)
        return "The filter size must be greater than zero.";
    if (!scan::toInteger16(*number))
        return "The filter size must be no more than 32767 Kb.";
    return {};
}

// Text that is no number and a number of zero or less share one answer, so unlike the mark size
// this needs a single test. No upper limit is set.
std::string speedRefusal(std::string_view text) {
    const std::optional<double> speed = scan::readDecimal(text);
    if (speed && *speed > 0)
        return {};
    return "The speed must be a number of kilobits per second greater than zero, such as 28.8.";
}

// Takes the text as it comes and does not test for the empty string that means accepted, so the
// caller has to do that before showing the box.
Message figureRefusalMessage(const std::string& refusal) {
    return {refusal, "Kestrim", MessageIcon::Information};
}

bool isWholeQuality(const std::string& text) {
    // Signs, spaces and decimal points are refused here, so "+50" and "7.5" do not pass.
    const bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    // The order matters: std::stoi throws on text without digits and on numbers too large for an
    // int, and the tests before it rule out both. "007" passes as 7, while "000" and "101" fail
    // the range.
    return digitsOnly && text.size() <= 3 && std::stoi(text) >= 1 && std::stoi(text) <= 100;
}

} // namespace kestrim
