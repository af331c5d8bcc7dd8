// SPDX-License-Identifier: GPL-3.0-or-later
// What the class overview knows about one saved report, and why a file was
// left out when it could not be read as one.
#pragma once

#include <QString>

namespace kvizomat::overview {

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
    int grade = 0;       // 1 to 5
    QString gradeWord;   // "Odlicno" ... "Nezadostno", as printed
    QString solvingTime; // "0:12:34"
    QString date;        // in the short date format the report was written with
    QString timeOfDay;   // "15:04:05", "3:04:05 PM"
    QString file;        // the path shown to the teacher

    // "14. 03. 26 ob 15:04:05": the date and time of day as the report prints them.
    QString DateAndTime() const;
};

struct SkippedFile {
    QString file;    // the path shown to the teacher
    QString reason;  // short, Slovenian
};

}  // namespace kvizomat::overview
