#pragma once
#include "rewrite/Restore.h"
#include "ui/messages/Message.h"

#include <string>
#include <vector>

// What Restore Originals tells its user, in the window and from kestrim-batch alike.
namespace kestrim {

inline constexpr const char* restoreCaption = "Kestrim Restore Originals";

// No page of the open site has a backup.
Message noBackupsMessage();

// The question before restoring over pages (system form) that were changed after the last run.
Message changedPagesQuestion(const std::vector<std::string>& pages);

// What a restore did: the pages restored and from which copy, those left as they were and why,
// and how many of the program's files went.
Message restoreSummaryMessage(const RestoreOutcome& outcome);

// A copy as the restore window lists it: its name, "(oldest)" for the first, its size and the
// time it was last written, in local time ("index.bak (oldest), 479 bytes, 2025-01-04 21:24").
std::string backupCopyText(const BackupCopy& copy, bool oldest);

} // namespace kestrim
