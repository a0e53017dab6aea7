/*
 * Prints the resource list of a site: openSite() reads and lists it, then each listed resource
 * gets a line on the output stream, followed by the two totals. Messages go to the error stream.
 */
#include "batch/Commands.h"
#include "batch/OpenSite.h"
#include "platform/DiskFiles.h"
#include "scan/Figures.h"
#include "scan/Listing.h"

namespace kestrim::batch {

int runList(const OpenOptions& options, std::ostream& out, std::ostream& err) {
    BatchEvents events(err, true);
    const platform::DiskFiles files;
    SiteState site;
    const std::optional<scan::Listing> listing = openSite(site, files, events, options);
    if (!listing)
        return stoppedWhileOpening(err);
    // lines and selected run in parallel, one flag for each line.
    for (std::size_t i = 0; i < listing->lines.size(); ++i)
        out << (listing->selected[i] ? '*' : ' ') << '\t' << listing->lines[i].str() << '\n';
    out << "Size of Site: " << scan::formatSiteSize(site.totalBytes) << '\n';
    out << "Time: " << scan::downloadTimeText(site.totalBytes, options.speed) << '\n';
    return exitDone;
}

} // namespace kestrim::batch
