// SPDX-License-Identifier: GPL-3.0-or-later
// The four digit-by-digit checks. Each works its exercise out correctly,
// judges the pupil's answer and returns both as a value: the lines and rules
// to show, the verdict and the points. CheckSheet runs all eight of a sheet
// and counts them; drawing them is the report's job.
#pragma once

#include "scoring/AnswerText.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace kvizomat {

// A rule under one of a check's lines, 1 mm below its baseline, from the
// block's left edge over `characters` monospaced characters. On paper the
// rule under the operands is drawn once the result is written, so a rule is
// drawn right after line `drawnAfter`, which keeps the report file's order.
struct CheckRule {
    qsizetype underLine = 0;
    qsizetype drawnAfter = 0;
    std::int64_t characters = 0;

    bool operator==(const CheckRule&) const = default;
};

// A stretch of a verdict line that repeats what the pupil typed, as UTF-16
// positions [from, to) of the line. It is the only part of a verdict the
// report may shorten; the verdict word and the points always print whole.
struct EchoedSpan {
    qsizetype from = 0;
    qsizetype to = 0;

    bool operator==(const EchoedSpan&) const = default;
};

// What one check decided and what it shows. Every line is in the monospaced
// exercise font, aligned with spaces; the first stands one line step below
// where the block begins and each further one a step below the last.
struct CheckResult {
    QStringList lines;               // the worked exercise, the verdict, any note after it
    std::vector<CheckRule> rules;    // in drawing order
    qsizetype verdictLine = 0;       // which of the lines is the verdict
    std::vector<EchoedSpan> echoed;  // of the verdict line, left to right
    double possible = 0;             // points, in halves
    double earned = 0;
    bool right = false;

    const QString& verdict() const { return lines.at(verdictLine); }
};

// A blank or unreadable answer earns nothing; the verdict names it as
// Answer::shown() does.
CheckResult CheckAddition(std::int32_t a, std::int32_t b, const Answer& answer);
CheckResult CheckSubtraction(std::int32_t a, std::int32_t b, const Answer& answer);
// partialProductLines: every line of the pupil's partial-product box, blank
// lines included.
CheckResult CheckMultiplication(std::int32_t a, std::int32_t b, const Answer& answer,
                                const QStringList& partialProductLines);
// remainder: first line of the remainder box, already trimmed.
CheckResult CheckDivision(std::int32_t a, std::int32_t b, const Answer& quotient, const QString& remainder);

}  // namespace kvizomat
