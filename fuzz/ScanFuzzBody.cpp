/*
 * Scans the same page text twice, into two separate site states, and reports the first row or slot
 * where the results differ. The helpers run first on the raw bytes, then the comments are stripped
 * and both scans get the stripped text. Both use the same page path and the same order of passes,
 * without which equal findings would land in different slots. A text over the limit gets the
 * positional scan alone, which still shows crashes.
 */
#include "fuzz/ScanFuzzBody.h"

#include "core/SiteState.h"
#include "core/SlotList.h"
#include "core/Text.h"
#include "fuzz/LiteralScan.h"
#include "platform/DiskFiles.h"
#include "scan/Applets.h"
#include "scan/Extract.h"
#include "scan/PageScan.h"

namespace kestrim::fuzz {
namespace {

constexpr const char* fuzzPage = "C:\\kestrim-fuzz\\site\\page.htm";
// The scans ask the disk whether a name written with escapes is a file; the fuzz page's folder
// holds none.
const platform::DiskFiles disk;
// Both scans walk this list in order, so a name added here is checked on both sides.
constexpr std::string_view sourceNames[] = {"src", "body background", "lowsrc"};

// The folded text is built once and shared by all passes, where the literal scan searches the
// plain text anew.
void positionalScan(SiteState& site, std::string_view pageText) {
    const scan::PageTarget target(site, disk, fuzzPage);
    const scan::FoldedText text(pageText);
    for (std::string_view name : sourceNames)
        scan::extractSourceReferences(target, text, name);
    scan::extractLinkReferences(target, text, "href");
    scan::scanApplets(target, text);
}

void literalScan(SiteState& site, std::string_view text) {
    const scan::PageTarget target(site, disk, fuzzPage);
    for (std::string_view name : sourceNames)
        literalSourceScan(target, text, name);
    literalLinkScan(target, text, "href");
    literalAppletScan(target, text);
}

std::string describe(const ResourceEntry& row) {
    const char* kind = row.kind == ResourceKind::Image ? "image" : "applet";
    return row.path.str() + " | " + row.reference.str() + " | " + row.page.str() + " | " + kind;
}

// Compares by slot, so the same references in another order count as a difference. The slot counts
// must agree first, because the loops index both tables by the first one's count.
std::string compareTables(const SiteState& fast, const SiteState& literal) {
    if (fast.resourceTable.slotCount() != literal.resourceTable.slotCount())
        return "resource rows: " + std::to_string(fast.resourceTable.entryCount()) + " against " +
               std::to_string(literal.resourceTable.entryCount());
    for (std::size_t i = 0; i < fast.resourceTable.slotCount(); ++i) {
        const std::string a = describe(fast.resourceTable[i]), b = describe(literal.resourceTable[i]);
        if (a != b)
            return "resource row " + std::to_string(i) + ": " + a + " against " + b;
    }
    if (fast.pageList.slotCount() != literal.pageList.slotCount())
        return "page slots differ";
    for (std::size_t i = 0; i < fast.pageList.slotCount(); ++i) {
        if (fast.pageList[i] != literal.pageList[i])
            return "page slot " + std::to_string(i) + ": " + fast.pageList[i] + " against " +
                   literal.pageList[i];
    }
    return {};
}

// The results are dropped: these calls only look for crashes. Each name gets its own copy, as
// attributeValue may trim the text it is given.
void exerciseHelpers(std::string_view bytes) {
    for (std::string_view name : {"src", "href", "value", "Code"}) {
        std::string copy(bytes);
        (void)attributeValue(copy, name);
    }
    SlotList<std::string> references;
    scan::collectAbsoluteReferences(bytes, references);
}

} // namespace

std::string runScanFuzzBody(std::string_view bytes) {
    exerciseHelpers(bytes);
    const std::string text = scan::stripComments(bytes);
    if (text.size() > bytes.size())
        return "stripComments made the text longer";
    SiteState fast;
    fast.currentPage = fuzzPage;
    positionalScan(fast, text);
    // The limit applies to the stripped text: an input of 9000 bytes that shrinks to 8000 is still
    // compared.
    if (text.size() > literalCheckLimit)
        return {};
    SiteState literal;
    literal.currentPage = fuzzPage;
    literalScan(literal, text);
    return compareTables(fast, literal);
}

} // namespace kestrim::fuzz
