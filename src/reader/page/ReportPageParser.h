// SPDX-License-Identifier: GPL-3.0-or-later
// Turning the words of a report page, with their places, into a record. This
// step knows nothing of PDF files: it is given what a text extractor found.
#pragma once

#include "ReportRecord.h"

#include <QString>

#include <optional>
#include <vector>

namespace kvizomat::reader {

// One word on the page: its text and its box in millimetres from the page's
// top-left corner.
struct PageWord {
    QString text;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct PageReading {
    std::optional<ReportRecord> record;  // set when the page is a report
    QString reason;                      // otherwise why not, for the teacher
};

// Reads the name, the summary, the grade and the time-and-date line of a
// report page. The file of the record is left empty.
PageReading ParseReportPage(const std::vector<PageWord>& words);

// The reason given for any page that is not a report.
QString NotAReportReason();
// The reason given for a report whose figures do not agree with each other
// (a forged summary, a hidden second summary).
QString InconsistentReason();

}  // namespace kvizomat::reader
