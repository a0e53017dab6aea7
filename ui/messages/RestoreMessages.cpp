/*
 * Builds the texts a restore shows: three message boxes and the line that describes one backup
 * copy. They are returned as plain values, so nothing here opens a window or changes a page. Pages
 * are named by their host path, copies by their file name alone.
 */
#include "ui/messages/RestoreMessages.h"

#include "core/Paths.h"
#include "platform/HostPath.h"

#include <ctime>

namespace kestrim {

Message noBackupsMessage() {
    return {"No page of this site has a backup to restore.", restoreCaption, MessageIcon::Information};
}

Message changedPagesQuestion(const std::vector<std::string>& pages) {
    std::string text =
        "These pages were changed after the last Kestrim run, or Kestrim does not know how the "
        "run left them:\n";
    for (const std::string& page : pages)
        text += platform::toHostPath(page) + "\n";
    text += "Restore the chosen copies over them all the same? What was changed would be lost.";
    return {text, restoreCaption, MessageIcon::Exclamation};
}

Message restoreSummaryMessage(const RestoreOutcome& outcome) {
    // The paragraphs are collected first and joined afterwards, because which of them exist
    // depends on the outcome and blank lines belong only between those present.
    std::vector<std::string> parts;
    if (!outcome.restored.empty()) {
        std::string restored = "Restored:";
        for (const auto& page : outcome.restored)
            restored += "\n" + platform::toHostPath(page.page) + " from " + fileNamePart(page.copy);
        parts.push_back(restored);
    }
    if (!outcome.notRestored.empty())
        parts.push_back("Not restored:\n" + runFailuresText(outcome.notRestored));
    // Looks at the two page lists only, so this sentence can stand beside one about removed files.
    if (outcome.restored.empty() && outcome.notRestored.empty())
        parts.emplace_back("Nothing was restored.");
    if (!outcome.removed.empty())
        parts.push_back("Removed " + std::to_string(outcome.removed.size()) +
                        (outcome.removed.size() == 1 ? " file" : " files") +
                        " that Kestrim had written and no page shows any more.");
    if (!outcome.notRemoved.empty())
        parts.push_back("Not removed:\n" + runFailuresText(outcome.notRemoved));
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "\n\n") + part;
    // The information icon needs at least one restored page and both failure lists empty: 3 pages
    // restored with 1 file not removed still gives the exclamation.
    const bool allWell =
        outcome.notRestored.empty() && outcome.notRemoved.empty() && !outcome.restored.empty();
    return {text, restoreCaption, allWell ? MessageIcon::Information : MessageIcon::Exclamation};
}

std::string backupCopyText(const BackupCopy& copy, bool oldest) {
    // The calendar functions take whole seconds: 1736025840500000000 ns becomes 1736025840, shown
    // as 2025-01-04 21:24 where local time is UTC.
    const std::time_t seconds = static_cast<std::time_t>(copy.modifiedNs / 1000000000);
    std::tm local{};
    // Stays empty when the time cannot be converted, and the line then ends after the size.
    char when[32] = "";
#ifdef _WIN32
    const bool converted = localtime_s(&local, &seconds) == 0;
#else
    const bool converted = localtime_r(&seconds, &local) != nullptr;
#endif
    if (converted)
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
    return fileNamePart(copy.path) + (oldest ? " (oldest)" : "") + ", " + std::to_string(copy.bytes) +
           (copy.bytes == 1 ? " byte, " : " bytes, ") + when;
}

} // namespace kestrim
