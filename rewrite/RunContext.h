#pragma once
#include "core/PictureResults.h"
#include "core/RunEvents.h"
#include "core/RunFailure.h"
#include "core/SiteState.h"
#include "platform/Files.h"
#include "rewrite/Placement.h"

#include <set>
#include <string>

namespace kestrim {

// What one run learns as it goes, for its caller to show when it ends.
struct RunRecord {
    // What failed, in the order it failed.
    RunFailures failures;
    // What the run did with each picture it visited, for the savings report.
    PictureResults pictures;
    // Pages (as platform::pathKey) whose backup could not be made: overwrite mode leaves them as
    // they are.
    std::set<std::string> pagesWithoutBackup;

    void recordFailure(std::string path, std::string reason) {
        failures.add(std::move(path), std::move(reason));
    }
};

// What the steps of one run share: the site it works on, the files it reads and writes, where its
// output goes, where it tells what happens and what it has learnt so far.
struct RunContext {
    SiteState& site;
    platform::Files& files;
    WorkCaller& events; // told what happens, shown the progress, asked whether to stop
    OutputPlacement placement;
    RunRecord& record;
};

} // namespace kestrim
