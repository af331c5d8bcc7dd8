// SPDX-License-Identifier: GPL-3.0-or-later
// The procedural errors behind a report's wrong answers, matched from the
// exercises the page prints, and the class's tally of them: which error the
// answers of how many pupils match, and whose.
#pragma once

#include "reader/page/ReportRecord.h"

#include "scoring/ProceduralErrors.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kvizomat::reader {

struct MatchedError {
    std::size_t exercise = 0;  // in sheet order
    ProceduralError error;
};

// For each exercise the report marks wrong, every error whose answer is
// exactly the pupil's; nothing when the exercises were not read.
std::vector<MatchedError> MatchedErrors(const ReportRecord& record);

// "95 + 17 = 2", "956 : 23 = 40 ost. 36": an exercise with the pupil's answer,
// the signs as typeset ("−", "×").
QString ExerciseWithAnswer(const ReportRecord& record, std::size_t exercise);

// "95 + 17 = 2: se ujema z napako »pozablja prenos pri seštevanju«"
QString MatchedErrorText(const ReportRecord& record, const MatchedError& matched);

// The names of the errors matched in one report, each once, joined by "; "
// (the CSV's last column); empty when none matched.
QString MatchedErrorNames(const ReportRecord& record);

struct ErrorTally {
    ProceduralError error;
    QStringList pupils;  // the names their rows show, in Slovenian name order
};

// Each error that some pupil's answers match, with those pupils (each once,
// told apart by PupilKey), the most pupils first.
std::vector<ErrorTally> TallyErrors(const std::vector<const ReportRecord*>& records);

// "3 učenci: pozablja prenos pri seštevanju (Ana Novak, Bor Kos, Eva Zupan)"
QString TallyText(const ErrorTally& tally);

// "1 učenec", "2 učenca", "3 učenci", "5 učencev"
QString PupilsCounted(int pupils);

}  // namespace kvizomat::reader
