// SPDX-License-Identifier: GPL-3.0-or-later
// Exercise generation and the captions of the exercise labels.
#include "sheet/ExerciseSheet.h"

namespace kvizomat {

std::int32_t RandomBetween(RandomSource& random, std::int32_t lo, std::int32_t hi)
{
    // The first term is weighted by the lower bound, the second by the upper;
    // values outside (lo, hi) are thrown away. The distribution leans towards
    // the upper part of the range, and a seed always draws the same sheet.
    std::int64_t r = 0;
    while (r <= lo || r >= hi) {
        const double t = (lo * random.NextUniform()) * 1.1;
        r = static_cast<std::int64_t>(hi * random.NextUniform() + t);
    }
    return static_cast<std::int32_t>(r);
}

QString CapitalizeName(const QString& text)
{
    auto isLowerAscii = [](QChar c) { return c >= u'a' && c <= u'z'; };
    QString out = text;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    for (qsizetype i = 0; i < out.size(); ++i) {
        const bool startsWord = i == 0 || out[i - 1] == u' ';
        if (startsWord && isLowerAscii(out[i]))
            out[i] = QChar(out[i].unicode() - (u'a' - u'A'));
    }
    return out;
}

ExerciseSet DrawExerciseSet(RandomSource& random)
{
    ExerciseSet s;
    // Each operand is drawn in turn, first before second, in sheet order; a
    // subtraction draws both again until the minuend is not below the
    // subtrahend.
    for (std::size_t i = 0; i < kExerciseCount; ++i) {
        const ExerciseRanges& r = kOperandRanges[i];
        Operands& o = s[i];
        do {
            o.first = RandomBetween(random, r.first.lo, r.first.hi);
            o.second = RandomBetween(random, r.second.lo, r.second.hi);
        } while (OperationOf(i) == Operation::Subtraction && o.first < o.second);
    }
    return s;
}

const SheetSigns& ShownSigns()
{
    static const SheetSigns signs{QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("x"), QStringLiteral(":")};
    return signs;
}

const SheetSigns& SpokenSigns()
{
    static const SheetSigns signs{QStringLiteral("plus"), QStringLiteral("minus"), QStringLiteral("krat"),
                                  QStringLiteral("deljeno z")};
    return signs;
}

const SheetSigns& TypesetSigns()
{
    static const SheetSigns signs{QStringLiteral("+"), QStringLiteral("\u2212"), QStringLiteral("\u00D7"),
                                  QStringLiteral(":")};
    return signs;
}

const QString& SignOf(const SheetSigns& signs, Operation operation)
{
    switch (operation) {
    case Operation::Addition:
        return signs.plus;
    case Operation::Subtraction:
        return signs.minus;
    case Operation::Multiplication:
        return signs.times;
    case Operation::Division:
        break;
    }
    return signs.divided;
}

ExerciseCaptions CaptionsOf(const ExerciseSet& set, const SheetSigns& signs)
{
    auto num = [](std::int32_t n) { return QString::number(n); };
    const QString space = QStringLiteral(" ");
    // A QString, not a builder: the builder would hold the temporaries.
    auto product = [&](const Operands& o) -> QString {
        return num(o.first) + space + signs.times + space + num(o.second);
    };
    ExerciseCaptions captions;
    for (std::size_t i = 0; i < kExerciseCount; ++i) {
        const Operands& o = set[i];
        ExerciseCaption& c = captions[i];
        switch (OperationOf(i)) {
        case Operation::Addition:
            c = {num(o.first), signs.plus + space + num(o.second)};
            break;
        case Operation::Subtraction:
            c = {num(o.first), signs.minus + space + num(o.second)};
            break;
        case Operation::Multiplication:
            c = {product(o), QString()};
            break;
        case Operation::Division:
            c = {num(o.first), num(o.second)};
            break;
        }
    }
    return captions;
}

int PartialProductCount(const Operands& multiplication)
{
    return static_cast<int>(QString::number(multiplication.second).size());
}

}  // namespace kvizomat
