// SPDX-License-Identifier: GPL-3.0-or-later
// Exercise generation: the operand ranges of the sheet and the captions of its labels.
#include "sheet/ExerciseSheet.h"

namespace kvizomat {

std::int32_t RandomBetween(RandomSource& random, std::int32_t lo, std::int32_t hi)
{
    // The first term is weighted by the lower bound, the second by the upper;
    // values outside (lo, hi) are thrown away. Kept as it is so that sheets
    // draw with the same distribution as they always have.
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

namespace {

// Both operands drawn together until the first is not below the second.
struct Pair {
    std::int32_t a, b;
};

Pair DrawOrdered(RandomSource& random, std::int32_t aLo, std::int32_t aHi, std::int32_t bLo,
                 std::int32_t bHi)
{
    Pair p{1, 10};
    while (p.a < p.b) {
        p.a = RandomBetween(random, aLo, aHi);
        p.b = RandomBetween(random, bLo, bHi);
    }
    return p;
}

}  // namespace

ExerciseSet DrawExerciseSet(RandomSource& random)
{
    ExerciseSet s;
    // Each operand is drawn in turn, first before second, in sheet order.
    auto draw = [&](std::int32_t aLo, std::int32_t aHi, std::int32_t bLo, std::int32_t bHi) {
        Operands o;
        o.first = RandomBetween(random, aLo, aHi);
        o.second = RandomBetween(random, bLo, bHi);
        return o;
    };
    auto ordered = [&](std::int32_t aLo, std::int32_t aHi, std::int32_t bLo, std::int32_t bHi) {
        const Pair p = DrawOrdered(random, aLo, aHi, bLo, bHi);
        return Operands{p.a, p.b};
    };
    s.add0 = draw(1000, 10000, 100, 1000);
    s.add1 = draw(100000, 1000000, 10000, 100000);
    s.sub0 = ordered(2000, 10000, 100, 1000);
    s.sub1 = ordered(200000, 1000000, 10000, 100000);
    s.mul0 = draw(100, 1000, 100, 1000);
    s.mul1 = draw(10000, 100000, 1000, 10000);
    s.div0 = draw(100, 1000, 10, 100);
    s.div1 = draw(10000, 100000, 100, 1000);
    return s;
}

const SheetSigns& ShownSigns()
{
    static const SheetSigns signs{QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("x"),
                                  QStringLiteral(":")};
    return signs;
}

const SheetSigns& SpokenSigns()
{
    static const SheetSigns signs{QStringLiteral("plus"), QStringLiteral("minus"),
                                  QStringLiteral("krat"), QStringLiteral("deljeno z")};
    return signs;
}

ExerciseCaptions CaptionsOf(const ExerciseSet& set, const SheetSigns& signs)
{
    auto num = [](std::int32_t n) { return QString::number(n); };
    const QString space = QStringLiteral(" ");
    // A QString, not a builder: the builder would hold the temporaries.
    auto product = [&](const Operands& o) -> QString {
        return num(o.first) + space + signs.times + space + num(o.second);
    };
    ExerciseCaptions c;
    c.add01 = num(set.add0.first);
    c.add02 = signs.plus + space + num(set.add0.second);
    c.add11 = num(set.add1.first);
    c.add12 = signs.plus + space + num(set.add1.second);
    c.sub01 = num(set.sub0.first);
    c.sub02 = signs.minus + space + num(set.sub0.second);
    c.sub11 = num(set.sub1.first);
    c.sub12 = signs.minus + space + num(set.sub1.second);
    c.mul01 = product(set.mul0);
    c.mul11 = product(set.mul1);
    c.div01 = num(set.div0.first);
    c.div02 = num(set.div0.second);
    c.div11 = num(set.div1.first);
    c.div12 = num(set.div1.second);
    return c;
}

int PartialProductCount(const Operands& multiplication)
{
    return static_cast<int>(QString::number(multiplication.second).size());
}

}  // namespace kvizomat
