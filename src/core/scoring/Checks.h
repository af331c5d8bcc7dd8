// The four digit-by-digit checks. Each draws its exercise worked out
// correctly at the report cursor, judges the pupil's answer and adds the
// result to the tally. They draw through ReportPage only, in whatever text
// style the caller selected (the monospaced exercise font).
#pragma once

#include "page/ReportLayout.h"
#include "page/ReportPage.h"
#include "scoring/ScoreTally.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace kvizomat {

struct CheckTarget {
    ReportPage& page;
    ReportCursor& cursor;
    ScoreTally& tally;
};

void CheckAddition(CheckTarget target, std::int32_t a, std::int32_t b, std::int32_t answer);
void CheckSubtraction(CheckTarget target, std::int32_t a, std::int32_t b, std::int32_t answer);
// partialProductLines: every line of the pupil's partial-product box, blank
// lines included.
void CheckMultiplication(CheckTarget target, std::int32_t a, std::int32_t b, std::int32_t answer,
                         const QStringList& partialProductLines);
// remainder: first line of the remainder box, already trimmed.
void CheckDivision(CheckTarget target, std::int32_t a, std::int32_t b, std::int32_t quotient,
                   const QString& remainder);

}  // namespace kvizomat
