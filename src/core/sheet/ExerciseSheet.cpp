// Exercise generation: the operand ranges and caption forms of the sheet.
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

int Digits(std::int32_t n)
{
    return static_cast<int>(QString::number(n).size());
}

}  // namespace

ExerciseSet DrawExerciseSet(RandomSource& random)
{
    ExerciseSet s;
    auto num = [](std::int32_t n) { return QString::number(n); };

    std::int32_t a = RandomBetween(random, 1000, 10000);
    std::int32_t b = RandomBetween(random, 100, 1000);
    s.add01 = num(a);
    s.add02 = QStringLiteral("+ ") + num(b);

    a = RandomBetween(random, 100000, 1000000);
    b = RandomBetween(random, 10000, 100000);
    s.add11 = num(a);
    s.add12 = QStringLiteral("+ ") + num(b);

    Pair p = DrawOrdered(random, 2000, 10000, 100, 1000);
    s.sub01 = num(p.a);
    s.sub02 = QStringLiteral("- ") + num(p.b);

    p = DrawOrdered(random, 200000, 1000000, 10000, 100000);
    s.sub11 = num(p.a);
    s.sub12 = QStringLiteral("- ") + num(p.b);

    a = RandomBetween(random, 100, 1000);
    b = RandomBetween(random, 100, 1000);
    s.mul01 = num(a) + QStringLiteral(" x ") + num(b);
    s.mul02Lines = Digits(b);

    a = RandomBetween(random, 10000, 100000);
    b = RandomBetween(random, 1000, 10000);
    s.mul11 = num(a) + QStringLiteral(" x ") + num(b);
    s.mul12Lines = Digits(b);

    a = RandomBetween(random, 100, 1000);
    b = RandomBetween(random, 10, 100);
    s.div01 = num(a);
    s.div02 = num(b);

    a = RandomBetween(random, 10000, 100000);
    b = RandomBetween(random, 100, 1000);
    s.div11 = num(a);
    s.div12 = num(b);
    return s;
}

}  // namespace kvizomat
