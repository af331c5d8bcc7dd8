// SPDX-License-Identifier: GPL-3.0-or-later
// One grading run: the sheet is graded (CheckSheet), then the report page is
// laid out from the graded sheet with summary, grade, time and grading scale.
#pragma once

#include "report/Grade.h"
#include "report/PdfReportPage.h"
#include "report/ReportPage.h"
#include "scoring/SheetGrading.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

namespace kvizomat {

// The texts of the time-and-date line that come from the computer's clock.
struct ReportDateTexts {
    QString date;       // short date format of the regional settings
    QString timeOfDay;  // long time format of the regional settings
};

// The report's date and time texts under the locale; where the page's
// CP1250 cannot print them (Arabic or Persian digits, Korean), the same date
// and time in the C locale's forms, with Latin digits.
ReportDateTexts DateTextsFor(const QLocale& locale, const QDateTime& now);

// Draws the whole report of a graded sheet onto the page: its grade, and the
// scale line of the scale it was graded on.
void WriteReport(ReportPage& page, const GradedSheet& graded, const ReportDateTexts& dateTexts);

// The document information of a report. programName is its title and
// creator; now its creation date.
DocumentInfo ReportDocumentInfo(const QString& programName, const QDateTime& now);

struct GradingRun {
    ScoreTally tally;
    std::optional<QByteArray> pdf;  // the complete file, when the run succeeded
    QString error;                  // otherwise what went wrong, for the pupil
};

// A complete grading run into a PDF held in memory. programName is the title
// and creator of the document; now gives the creation date and, with the
// regional settings in force, the date and time of day on the page; scale is
// the school's grading scale, by default the one of a machine without school
// settings.
GradingRun MakeGradedReport(const SheetSnapshot& sheet, const QString& programName, const QDateTime& now,
                            const GradingScale& scale = GradingScale{});

}  // namespace kvizomat
