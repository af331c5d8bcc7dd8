// Drawing and wording helpers of the exercise checks.
#include "scoring/CheckDrawing.h"

#include "scoring/NumberText.h"

namespace kvizomat::check {

namespace {

// Width of one Courier character at 12 points, in millimetres.
constexpr double kCharacterWidthMm = 2.7;
// PDF points, deliberately not converted from millimetres: a hairline.
constexpr float kRuleWidth = 0.2f;

}  // namespace

QString Spaces(std::int64_t count)
{
    return count > 0 ? QString(static_cast<qsizetype>(count), u' ') : QString();
}

void WriteLine(CheckTarget target, const QString& line)
{
    target.cursor.Y += target.cursor.LineStep;
    target.page.PutText(static_cast<float>(target.cursor.X), static_cast<float>(target.cursor.Y), line);
}

void DrawRule(CheckTarget target, std::int32_t linesUp, std::int64_t characters)
{
    const ReportCursor& c = target.cursor;
    // In double, so that cursors near the ends of the integer range cannot
    // overflow and the right end is rounded to float only once.
    const double y = static_cast<double>(c.Y) - static_cast<double>(linesUp) * c.LineStep + 1;
    const double left = c.X;
    const double right = left + static_cast<double>(characters) * kCharacterWidthMm;
    target.page.PutLine(static_cast<float>(left), static_cast<float>(y), static_cast<float>(right),
                        static_cast<float>(y), kRuleWidth);
}

qsizetype AgreeingPlaces(const QString& exact, std::int32_t answer)
{
    const QString typed = QString::number(answer).rightJustified(exact.size(), u' ');
    qsizetype agreeing = 0;
    for (qsizetype i = 0; i < exact.size(); ++i)
        if (typed.at(i) == exact.at(i))
            ++agreeing;
    return agreeing;
}

QString VerdictTail(bool right, double earned, double possible)
{
    return (right ? QStringLiteral(" je pravilen: ") : QStringLiteral(" je napacen: "))
        + FormatPlainNumber(earned) + QStringLiteral(" t od ") + FormatPlainNumber(possible)
        + QStringLiteral(" t");
}

}  // namespace kvizomat::check
