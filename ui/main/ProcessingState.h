#pragma once
#include "core/SlimOptions.h"

#include <string>

namespace kestrim {

// The tabs of the main window, by number.
inline constexpr int tabStandard = 0;
inline constexpr int tabAdvanced = 1;
inline constexpr int tabManual = 2;

// The option of a compression group that takes its factor from a box, and that box's length.
inline constexpr int otherOption = 4;
inline constexpr std::size_t otherBoxMaxLength = 3;

// The replacement option the latest click or pass chose.
enum class ReplaceOption { None, LowSrc, Replace, Remove };

// What the main window's option controls leave for processing, shared by its tabs: the
// replacement option the latest click or pass set, the chosen compression factor as its caption
// reads ("80%", "Other", "75%"), which of the five it is, whether one has been chosen since the
// site was opened, and which pages an opening scans.
struct ProcessingState {
    ReplaceOption replaceOption = ReplaceOption::None;
    std::string qualityText;
    int qualityIndex = 0;
    bool compressionChosen = false;
    CrawlScope whatToBust = CrawlScope::IndexPage;

    // What an opening forgets, whether or not a file is then chosen.
    void forgetForOpening() {
        replaceOption = ReplaceOption::None;
        qualityText.clear();
        qualityIndex = 0;
        compressionChosen = false;
    }
};

// The crawl scope the settings value names: "All" (any letter case) is the whole site.
CrawlScope crawlScopeOf(const std::string& whatToBust);

// Half of a quality text's leading number, as decimal text without trailing zeros ("45%" gives
// "22.5").
std::string halfQualityText(const std::string& qualityText);

} // namespace kestrim
