// SPDX-License-Identifier: GPL-3.0-or-later
// Real reports for the overview's tests and benchmark, written by the pupil
// program's own report writer. Everything that knows how the writer is called
// lives here, so a change to its interface is followed in one place.
#pragma once

#include "report/Grade.h"
#include "scoring/SheetGrading.h"
#include "sheet/ExerciseSheet.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace kvizomat::test {

// How the pupil filled the sheet.
enum class Answers {
    AllRight,   // every result, partial product, quotient and remainder right
    AllWrong,   // every answer box empty
    Mixed,      // a slip in one addition and one remainder
    HalfRight,  // the additions and subtractions right, the rest left empty
    Slips,      // as Mixed, with a slip in a subtraction and a product as well
};

struct ReportOrder {
    QString name = QStringLiteral("Ana Novak 5.a");
    std::uint32_t seed = 1;  // which sheet is drawn
    Answers answers = Answers::AllRight;
    QString solvingTime = QStringLiteral("0:12:34");
    QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(15, 4, 5));
    // When set, every answer box holds this text instead of `answers`.
    std::optional<QString> everyBox = std::nullopt;
    // The school's grading scale the report is graded under.
    GradingScale scale = GradingScale{};
    // When set, the sheet's exercises instead of those the seed draws.
    std::optional<ExerciseSet> exercises = std::nullopt;
};

struct MadeReport {
    QByteArray pdf;
    ScoreTally tally;   // what the writer counted
    QString date;       // the date and time-of-day texts it printed,
    QString timeOfDay;  // under the regional settings in force
};

// The sheet as the pupil filled it, name and clock text included: for the
// exercises given (the window's own sheet), or for those the order's seed draws.
SheetSnapshot AnsweredSheet(const ExerciseSet& exercises, const ReportOrder& order);
SheetSnapshot AnsweredSheet(const ReportOrder& order);

// Grades the sheet under the current default QLocale (decimal separator,
// date and time formats) and returns the PDF with what went into it.
MadeReport MakeReport(const ReportOrder& order);

}  // namespace kvizomat::test
