// SPDX-License-Identifier: GPL-3.0-or-later
// What the class overview knows about one saved report, and why a file was
// left out when it could not be read as one.
#pragma once

#include "report/Grade.h"
#include "sheet/ExerciseSheet.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace kvizomat::reader {

// The four operations in the order the report prints them.
using kvizomat::Operation;
constexpr std::size_t kOperationCount = kExerciseCount / 2;

struct ExercisePoints {
    double earned = 0;
    double possible = 0;
};

// One operation's two exercises: the upper (smaller) one in the report's left
// column, the lower (larger) one in its right column.
struct OperationPoints {
    ExercisePoints upper;
    ExercisePoints lower;
};

// One exercise as its report prints it: the operands of its first line and
// what the pupil answered as its verdict echoes it. The class overview checks
// the printed work against the operands and names the error behind a wrong
// answer from these alone.
struct ExerciseRecord {
    std::int64_t first = 0;  // 4567 in "4567 + 389", 956 in "956 : 23"
    std::int64_t second = 0;
    // The figures the report worked out, as printed: the sum or the
    // difference; each partial product, then the product; the quotient, then
    // each step of the division down to the remainder.
    QStringList worked;
    // The answer the verdict repeats ("4956", "/" for a blank box), the
    // quotient for a division. Where the report had to shorten it, it ends in
    // "…" and only what stands before that is known.
    QString answer;
    QString remainder;  // a division's remainder as the verdict repeats it
    // A multiplication's partial products after "Postopek:", word by word
    // (a line typed as "1 380" gives two); empty for "/".
    QStringList partials;
    ExercisePoints points;  // as the verdict prints them
    bool right = false;     // the verdict says "je pravilen"
};

struct ReportRecord {
    QString name;  // the pupil's name line, as printed
    int correct = 0;
    int wrong = 0;
    double pointsEarned = 0;
    double pointsPossible = 0;
    double percent = 0;
    // The same three figures as the report prints them, with a decimal comma
    // whichever separator the report was written with ("17,5", "76,08").
    QString pointsEarnedText;
    QString pointsPossibleText;
    QString percentText;
    int grade = 0;        // 1 to 5
    QString gradeWord;    // "Odlicno" ... "Nezadostno", as printed
    QString solvingTime;  // "0:12:34"
    QString date;         // in the short date format the report was written with
    QString timeOfDay;    // "15:04:05", "3:04:05 PM"
    QString file;         // the path shown to the teacher

    // The class from the end of the name ("5.a"), or else from the name of
    // the folder holding the report ("5b/Nejc Kralj.pdf"); empty when neither
    // has one.
    QString className;
    // The folder's name when the class came from it, else empty.
    QString classFolder;
    // The name the pupil's rows show: as the pupil's latest report writes it
    // (ReadClass fills it in); empty: name.
    QString pupilName;
    // The instant date and timeOfDay stand for; invalid when they cannot be
    // read under any known date form.
    QDateTime when;
    // Each exercise's points as printed, by Operation; empty when the page's
    // exercises could not be read whole.
    std::optional<std::array<OperationPoints, kOperationCount>> operations;
    // The eight exercises in sheet order (Operation by index / 2, the upper
    // one first); empty when they could not be read whole.
    std::optional<std::array<ExerciseRecord, kExerciseCount>> exercises;
    // Other files holding this same report, as shown to the teacher.
    QStringList copies;
    // The account that owns the report's file ("Oddal"): set by the system
    // when the file was made, never by what the file says. Empty for a
    // report read from bytes alone.
    QString owner;
    // The grading scale the report was graded under, as its scale line gives
    // it, and whether the school has set another one (MarkOtherScales).
    GradingScale scale;
    bool otherScale = false;
    // The grade the report prints. Where the school's scale differs from the
    // report's (otherScale), grade is what the school's scale gives the
    // report's own points, and the two differ.
    int printedGrade = 0;
    // Marked by MarkHandIns: this pupil's reports come from more than one
    // account; this report's account handed in under more than one pupil's name.
    bool pupilFromAccounts = false;
    bool accountForPupils = false;
    // Whether the pupil is on the class list the teacher gave; empty when
    // she gave none.
    std::optional<bool> onClassList;

    // The name the table and the CSV show for this report: pupilName, or
    // name where that is empty.
    const QString& RowName() const { return pupilName.isEmpty() ? name : pupilName; }
    // "14. 03. 26 ob 15:04:05": the date and time of day as the report prints them.
    QString DateAndTime() const;
    // "2026-03-14 15:04:05", or empty when the instant is unknown.
    QString IsoDateTime() const;
    // The share of the operation's points earned in both its exercises, in
    // percent; empty when the exercises are unknown or worth nothing.
    std::optional<double> OperationPercent(Operation op) const;
};

struct SkippedFile {
    QString file;    // the path shown to the teacher
    QString reason;  // short, Slovenian
};

}  // namespace kvizomat::reader
