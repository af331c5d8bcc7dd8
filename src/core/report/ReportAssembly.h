// SPDX-License-Identifier: GPL-3.0-or-later
// One grading run: takes the exercises and the answer texts of the sheet, runs
// the eight checks, and writes the whole report page with summary, grade, time
// and grading scale.
#pragma once

#include "page/ReportLayout.h"
#include "page/ReportPage.h"
#include "scoring/ScoreTally.h"
#include "sheet/ExerciseSheet.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

namespace kvizomat {

// Everything the report reads from the window, at the moment of the press.
struct SheetSnapshot {
    ExerciseSet exercises;  // as drawn at Start
    // Answer boxes, whole texts; the grading reads the first line of each,
    // and every line of the partial-product boxes.
    QString add03, add13, sub03, sub13;
    QString mul02, mul03, mul12, mul13;
    QString div03, div04, div13, div14;
    QString pupilName;    // the name box, unchanged
    QString solvingTime;  // the clock label, unchanged
};

// The texts of the time-and-date line that come from the computer's clock.
struct ReportDateTexts {
    QString date;       // short date format of the regional settings
    QString timeOfDay;  // long time format of the regional settings
};

// The report's date and time texts under the locale; where the page's
// CP1250 cannot print them (Arabic or Persian digits, Korean), the same date
// and time in the C locale's forms, with Latin digits.
ReportDateTexts DateTextsFor(const QLocale& locale, const QDateTime& now);

// Writes the whole report onto the page and leaves the tally of this run.
void WriteReport(ReportPage& page, ScoreTally& tally, const SheetSnapshot& sheet,
                 const ReportDateTexts& dateTexts);

struct GradingRun {
    ScoreTally tally;
    std::optional<QByteArray> pdf;  // the complete file, when the run succeeded
    QString error;                  // otherwise what went wrong, for the pupil
};

// A complete grading run into a PDF held in memory. programName is the title
// and creator of the document; now gives the creation date and, with the
// regional settings in force, the date and time of day on the page.
GradingRun GradeSheet(const SheetSnapshot& sheet, const QString& programName, const QDateTime& now);

}  // namespace kvizomat
