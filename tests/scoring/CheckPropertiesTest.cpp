// SPDX-License-Identifier: GPL-3.0-or-later
// Properties every check keeps over many random exercises in the sheet's
// ranges, with right, nearly right, random and empty answers: points stay
// within the possible, a right answer earns them all, exactly one count
// grows, and the block has the lines and rules of its kind.
#include "ScoringTestSupport.h"
#include "scoring/CheckText.h"
#include "sheet/ExerciseSheet.h"

#include <QStringList>

#include <cmath>
#include <random>

namespace kvizomat::test {
namespace {

constexpr int kRounds = 1500;

// One of the sheet's exercises: its operands lie strictly between the
// bounds the sheet draws them from.
struct OperandRanges : NamedCase {
    OperandRange a, b;
};

OperandRanges SheetExercise(const char* name, std::size_t exercise)
{
    return {{name}, kOperandRanges[exercise].first, kOperandRanges[exercise].second};
}

class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}

    std::int32_t Between(OperandRange r)
    {
        return std::uniform_int_distribution<std::int32_t>(r.lo + 1, r.hi - 1)(engine_);
    }
    std::int32_t Any()
    {
        return std::uniform_int_distribution<std::int32_t>(std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max())(engine_);
    }
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(engine_); }

    // The right result with one digit changed, or with a digit too many or
    // too few: the answers that partial scoring is really about.
    std::int32_t NearlyRight(std::int64_t right)
    {
        QString text = QString::number(right);
        const auto at = static_cast<qsizetype>(Pick(static_cast<int>(text.size())));
        switch (Pick(3)) {
        case 0:
            text[at] = QChar(u'0' + Pick(10));
            break;
        case 1:
            text.insert(at, QChar(u'1' + Pick(9)));
            break;
        default:
            text.remove(at, 1);
            break;
        }
        return text.toInt();  // 0 if it no longer fits, like an unreadable box
    }

    std::int32_t Answer(std::int64_t right)
    {
        switch (Pick(4)) {
        case 0:
            return static_cast<std::int32_t>(right);
        case 1:
            return NearlyRight(right);
        case 2:
            return Any();
        default:
            return 0;
        }
    }

private:
    std::mt19937 engine_;
};

// `countsCorrect`: the answer that decides the count is right; `allRight`:
// so is everything else the pupil typed for the exercise.
void ExpectSaneTally(const ScoreTally& after, double expectedPossible, bool countsCorrect, bool allRight)
{
    const TallyChange change = ChangeOf(after);
    EXPECT_EQ(change.possible, expectedPossible);
    EXPECT_GE(change.earned, 0);
    EXPECT_LE(change.earned, change.possible);
    EXPECT_EQ(std::fmod(change.earned * 2, 1.0), 0.0);  // whole halves
    EXPECT_EQ(change.correct + change.wrong, 1);
    EXPECT_EQ(change.correct, countsCorrect ? 1 : 0);
    if (allRight) {
        EXPECT_EQ(change.earned, change.possible);
    }
}

void ExpectLines(const CountedCheck& counted, std::size_t lines)
{
    EXPECT_EQ(static_cast<std::size_t>(counted.result.lines.size()), lines);
}

qsizetype Digits(std::int64_t x)
{
    return QString::number(x).size();
}

class CheckProperties : public CaseTable<OperandRanges> {
protected:
    Random random_{20240517};
};

using AdditionProperties = CheckProperties;
using SubtractionProperties = CheckProperties;
using MultiplicationProperties = CheckProperties;
using DivisionProperties = CheckProperties;

TEST_P(AdditionProperties, Hold)
{
    for (int round = 0; round < kRounds; ++round) {
        const std::int32_t a = random_.Between(GetParam().a);
        const std::int32_t b = random_.Between(GetParam().b);
        const std::int64_t sum = std::int64_t{a} + b;
        const std::int32_t answer = random_.Answer(sum);
        SCOPED_TRACE(testing::Message() << a << " + " << b << ", answer " << answer);

        CountedCheck counted;
        counted.Take(CheckAddition(a, b, answer));
        ExpectSaneTally(counted.tally, 0.5 * static_cast<double>(Digits(sum)), answer == sum, answer == sum);
        ExpectLines(counted, 4);

        const auto texts = counted.Texts();
        EXPECT_EQ(texts[0].size(), texts[2].size());
        EXPECT_EQ(texts[1].size(), texts[2].size());
        EXPECT_EQ(counted.result.rules, (std::vector<CheckRule>{{1, 2, texts[2].size()}}));
    }
}

TEST_P(SubtractionProperties, Hold)
{
    for (int round = 0; round < kRounds; ++round) {
        const std::int32_t a = random_.Between(GetParam().a);
        const std::int32_t b = random_.Between(GetParam().b);
        const std::int64_t difference = std::int64_t{a} - b;
        ASSERT_GT(difference, 0);
        const std::int32_t answer = random_.Answer(difference);
        SCOPED_TRACE(testing::Message() << a << " - " << b << ", answer " << answer);

        CountedCheck counted;
        counted.Take(CheckSubtraction(a, b, answer));
        ExpectSaneTally(counted.tally, 0.5 * static_cast<double>(Digits(difference)), answer == difference,
                        answer == difference);
        ExpectLines(counted, 4);

        const auto texts = counted.Texts();
        EXPECT_EQ(texts[1].size(), texts[0].size());
        EXPECT_EQ(texts[2].size(), texts[0].size());
        EXPECT_EQ(counted.result.rules, (std::vector<CheckRule>{{1, 2, texts[0].size()}}));
    }
}

TEST_P(MultiplicationProperties, Hold)
{
    for (int round = 0; round < kRounds; ++round) {
        const std::int32_t a = random_.Between(GetParam().a);
        const std::int32_t b = random_.Between(GetParam().b);
        const std::int64_t product = std::int64_t{a} * b;
        const QString multiplier = QString::number(b);

        // Right partial products in a shuffled order, a few wrong ones, or
        // the untouched box of empty lines.
        QStringList box;
        const int boxKind = random_.Pick(3);
        for (QChar digit : multiplier) {
            const std::int64_t partial = std::int64_t{a} * digit.digitValue();
            if (boxKind == 0)
                box.insert(random_.Pick(static_cast<int>(box.size()) + 1), QString::number(partial));
            else if (boxKind == 1)
                box << QString::number(random_.NearlyRight(partial));
            else
                box << QString();
        }
        const std::int32_t answer = random_.Answer(product);
        SCOPED_TRACE(testing::Message() << a << " x " << b << ", answer " << answer << ", box "
                                        << box.join(u'|').toStdString());

        CountedCheck counted;
        counted.Take(CheckMultiplication(a, b, answer, box));
        const double possible = 0.5 * static_cast<double>(multiplier.size()) + 1;
        // The count follows the product alone; full points need the partial
        // products too.
        ExpectSaneTally(counted.tally, possible, answer == product, answer == product && boxKind == 0);
        ExpectLines(counted, static_cast<std::size_t>(multiplier.size()) + 4);

        // Partial product i ends under digit i of the multiplier, and the
        // product line is as wide as the header.
        const auto texts = counted.Texts();
        const qsizetype headerWidth = texts[0].size();
        for (qsizetype i = 0; i < multiplier.size(); ++i) {
            const QString& line = texts[static_cast<std::size_t>(i) + 1];
            EXPECT_EQ(line.size(), Digits(a) + 3 + i + 1);
            EXPECT_EQ(line.trimmed(), QString::number(std::int64_t{a} * multiplier[i].digitValue()));
        }
        EXPECT_EQ(texts[static_cast<std::size_t>(multiplier.size()) + 1].size(), headerWidth);
    }
}

TEST_P(DivisionProperties, Hold)
{
    for (int round = 0; round < kRounds; ++round) {
        const std::int32_t a = random_.Between(GetParam().a);
        const std::int32_t b = random_.Between(GetParam().b);
        const QString rightRemainder = QString::number(a % b);
        const std::int32_t quotient = random_.Answer(a / b);
        const QString remainders[] = {rightRemainder, QString(), QString::number(random_.Pick(1000))};
        const QString remainder = remainders[random_.Pick(3)];
        SCOPED_TRACE(testing::Message() << a << " : " << b << ", answer " << quotient << " and "
                                        << remainder.toStdString());

        CountedCheck counted;
        counted.Take(CheckDivision(a, b, quotient, remainder));
        const bool right = quotient == a / b && remainder == rightRemainder;
        ExpectSaneTally(counted.tally, static_cast<double>(Digits(a / b)) + 1, right, right);

        // One step line from the first prefix of the dividend that the
        // divisor goes into, to the last digit.
        const QString dividend = QString::number(a);
        qsizetype firstStep = QString::number(b).size();
        if (dividend.left(firstStep).toInt() < b)
            ++firstStep;
        const auto steps = static_cast<std::size_t>(dividend.size() - firstStep + 1);
        ExpectLines(counted, steps + 2);

        const auto texts = counted.Texts();
        EXPECT_TRUE(texts[0].endsWith(QStringLiteral(" = ") + QString::number(a / b))) << texts[0].toStdString();
        EXPECT_EQ(texts[steps], QString(dividend.size() - rightRemainder.size(), u' ') + rightRemainder);
    }
}

// What the report may shorten of a verdict is exactly what the pupil typed:
// the rest of the line is the check's own words and points.
TEST(EchoedSpans, HoldWhatThePupilTyped)
{
    const ScopedDefaultLocale locale(CommaLocale());
    const QString typed = QStringLiteral("ne vem");
    const struct {
        const char* what;
        CheckResult result;
        QStringList echoes;
    } cases[] = {
        {"addition", CheckAddition(4567, 389, Answer::Unreadable(typed)), {typed}},
        {"subtraction", CheckSubtraction(5003, 478, Answer()), {QStringLiteral("/")}},
        {"right product", CheckMultiplication(345, 207, 71415, {}), {QStringLiteral("71415")}},
        {"wrong product", CheckMultiplication(345, 207, Answer::Unreadable(typed), {}), {typed}},
        {"division", CheckDivision(956, 23, 41, typed), {QStringLiteral("41"), typed}},
        {"division, blank remainder",
         CheckDivision(956, 23, Answer::Unreadable(typed), {}),
         {typed, QStringLiteral("/")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString& verdict = c.result.verdict();
        QStringList echoes;
        for (const EchoedSpan& span : c.result.echoed)
            echoes << verdict.mid(span.from, span.to - span.from);
        EXPECT_EQ(echoes, c.echoes);
        ASSERT_FALSE(c.result.echoed.empty());
        EXPECT_EQ(verdict.mid(c.result.echoed.back().to),
                  check::VerdictTail(c.result.right, c.result.earned, c.result.possible));
    }
}

const OperandRanges kAdditions[] = {SheetExercise("FourPlusThree", 0), SheetExercise("SixPlusFive", 1)};
const OperandRanges kSubtractions[] = {SheetExercise("FourMinusThree", 2), SheetExercise("SixMinusFive", 3)};
const OperandRanges kMultiplications[] = {SheetExercise("ThreeTimesThree", 4), SheetExercise("FiveTimesFour", 5)};
const OperandRanges kDivisions[] = {SheetExercise("ThreeByTwo", 6), SheetExercise("FiveByThree", 7)};

constexpr RowName kName;
INSTANTIATE_TEST_SUITE_P(Sheet, AdditionProperties, ::testing::ValuesIn(kAdditions), kName);
INSTANTIATE_TEST_SUITE_P(Sheet, SubtractionProperties, ::testing::ValuesIn(kSubtractions), kName);
INSTANTIATE_TEST_SUITE_P(Sheet, MultiplicationProperties, ::testing::ValuesIn(kMultiplications), kName);
INSTANTIATE_TEST_SUITE_P(Sheet, DivisionProperties, ::testing::ValuesIn(kDivisions), kName);

}  // namespace
}  // namespace kvizomat::test
