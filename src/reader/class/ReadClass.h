// SPDX-License-Identifier: GPL-3.0-or-later
// A class read from the files its folders hold, as the teacher is shown it:
// the one reading step of the window and of the command line.
#pragma once

#include "reader/worker/FolderWalk.h"
#include "reader/worker/ReportReader.h"

#include "scoring/GradingScale.h"

#include <functional>
#include <optional>

namespace kvizomat::reader {

// The reason given when the folders hold nothing that could be a report.
QString NoReportsReason();

// The files a search found, read as ReadReports reads them, and put together
// for the teacher: one list of what was skipped (the named folders that could
// not be read, then the walk's entries, then the files), copies of one report
// merged into one record, each pupil named as their latest report names them,
// the records in name order, each graded under another scale than the
// school's marked (schoolScale: nullopt where the school set none). The window
// and the command line both read a class this way.
ClassReading ReadClass(const FolderSearch& search, const std::function<bool(int done)>& progress = {},
                       const ReadingCancel* cancel = nullptr,
                       const std::optional<GradingScale>& schoolScale = std::nullopt);

}  // namespace kvizomat::reader
