// SPDX-License-Identifier: GPL-3.0-or-later
// Name tidying, the random draw and the invariants of generated sheets.
#include "sheet/ExerciseSheet.h"
#include "support/FixedExercises.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <iterator>
#include <set>
#include <vector>

namespace kvizomat {
namespace {

struct NameCase {
    const char* typed;
    const char* tidied;
};

class CapitalizeNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CapitalizeNameTest, TidiesCapitals)
{
    EXPECT_EQ(CapitalizeName(QString::fromUtf8(GetParam().typed)).toStdString(), GetParam().tidied);
}

INSTANTIATE_TEST_SUITE_P(
    Names, CapitalizeNameTest,
    ::testing::Values(NameCase{"JANEZ novak 5.A", "Janez Novak 5.a"}, NameCase{"ana-marija", "Ana-marija"},
                      NameCase{"mAJA kovač 4.b", "Maja Kovač 4.b"},
                      // Letters outside A to Z are never changed, whatever their place.
                      NameCase{"štefan", "štefan"}, NameCase{"ŠTEFAN", "Štefan"}, NameCase{"ČRT ŽAGAR", "Črt Žagar"},
                      // Blanks are neither trimmed nor collapsed.
                      NameCase{" ana", " Ana"}, NameCase{"ana  b", "Ana  B"}, NameCase{"   ", "   "}, NameCase{"", ""},
                      NameCase{"a\tb", "A\tb"}, NameCase{"ana ", "Ana "}, NameCase{"vnesi !!!", "Vnesi !!!"},
                      NameCase{"😀 ana", "😀 Ana"}));

// Replays a fixed list of uniforms, then repeats the last one.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}
    double NextUniform() override
    {
        const double v = values_[std::min(next_, values_.size() - 1)];
        ++next_;
        return v;
    }
    std::size_t draws() const { return next_; }

private:
    std::vector<double> values_;
    std::size_t next_ = 0;
};

TEST(RandomBetweenTest, CombinesBothTermsAndRejectsTheBounds)
{
    // t = 10 * 0.5 * 1.1 = 5.5; r = trunc(100 * 0.5 + 5.5) = 55.
    ScriptedRandom half({0.5, 0.5});
    EXPECT_EQ(RandomBetween(half, 10, 100), 55);
    EXPECT_EQ(half.draws(), 2u);

    // r = 0 and then exactly hi (100 * 0.945 + 10 * 0.5 * 1.1 = 100) are thrown away.
    ScriptedRandom edges({0.0, 0.0, 0.5, 0.945, 0.0, 0.2});
    EXPECT_EQ(RandomBetween(edges, 10, 100), 20);
    EXPECT_EQ(edges.draws(), 6u);
}

TEST(RandomBetweenTest, StaysStrictlyInsideAndReachesEveryValue)
{
    MersenneRandom random(12345);
    std::set<std::int32_t> seen;
    for (int i = 0; i < 20000; ++i) {
        const std::int32_t r = RandomBetween(random, 10, 100);
        ASSERT_GT(r, 10);
        ASSERT_LT(r, 100);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 89u);  // 11 .. 99
}

TEST(MersenneRandomTest, UniformsLieInHalfOpenUnitInterval)
{
    MersenneRandom random(1);
    for (int i = 0; i < 100000; ++i) {
        const double u = random.NextUniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

// The sheets a seed draws stay the same: the window, the report maker and the
// benchmarks rely on a seed naming one sheet.
TEST(DrawExerciseSetTest, ASeedAlwaysDrawsTheSameSheet)
{
    MersenneRandom random(20261217);
    const ExerciseSet s = DrawExerciseSet(random);
    const std::pair<std::int32_t, std::int32_t> expected[kExerciseCount] = {
        {4996, 477}, {492487, 84679}, {8570, 671}, {908592, 68841}, {421, 233}, {90861, 8966}, {377, 58}, {98129, 841},
    };
    for (std::size_t i = 0; i < kExerciseCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s[i].first, expected[i].first);
        EXPECT_EQ(s[i].second, expected[i].second);
    }
}

int Digits(std::int32_t n)
{
    return static_cast<int>(QString::number(n).size());
}

TEST(DrawExerciseSetTest, EverySheetKeepsItsRanges)
{
    MersenneRandom random(2024);
    for (int sheet = 0; sheet < 2000; ++sheet) {
        const ExerciseSet s = DrawExerciseSet(random);
        SCOPED_TRACE(sheet);
        auto expectDigits = [](const Operands& o, int first, int second) {
            EXPECT_GT(o.first, 0);
            EXPECT_GT(o.second, 0);
            EXPECT_EQ(Digits(o.first), first) << o.first;
            EXPECT_EQ(Digits(o.second), second) << o.second;
        };
        expectDigits(s.add0, 4, 3);
        expectDigits(s.add1, 6, 5);
        expectDigits(s.sub0, 4, 3);
        expectDigits(s.sub1, 6, 5);
        expectDigits(s.mul0, 3, 3);
        expectDigits(s.mul1, 5, 4);
        expectDigits(s.div0, 3, 2);
        expectDigits(s.div1, 5, 3);

        EXPECT_GT(s.sub0.first, s.sub0.second);
        EXPECT_GT(s.sub1.first, s.sub1.second);
        EXPECT_GT(s.div0.first, s.div0.second);
        EXPECT_GT(s.div1.first, s.div1.second);
        // Subtraction minuends start above 2000 and 200000.
        EXPECT_GT(s.sub0.first, 2000);
        EXPECT_GT(s.sub1.first, 200000);
        EXPECT_EQ(PartialProductCount(s.mul0), 3);
        EXPECT_EQ(PartialProductCount(s.mul1), 4);
    }
}

TEST(ExerciseCaptionsTest, SignsBeforeSecondOperandsAndFactorsOnOneLabel)
{
    const ExerciseCaptions c = CaptionsOf(test::FixedExercises());
    const std::pair<const char*, const char*> expected[kExerciseCount] = {
        {"4567", "+ 389"}, {"123456", "+ 65432"}, {"5003", "- 478"}, {"700000", "- 12000"},
        {"345 x 207", ""}, {"12345 x 6789", ""},  {"956", "23"},     {"12345", "123"},
    };
    for (std::size_t i = 0; i < kExerciseCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c[i].first.toStdString(), expected[i].first);
        EXPECT_EQ(c[i].second.toStdString(), expected[i].second);
    }
}

// What a screen reader says for each label: the signs as Slovenian words, the
// numbers as they are.
TEST(ExerciseCaptionsTest, SpokenCaptionsSayTheSignsInWords)
{
    const ExerciseCaptions c = CaptionsOf(test::FixedExercises(), SpokenSigns());
    const std::vector<std::pair<QString, const char*>> captions = {
        {c[0].first, "4567"},
        {c[0].second, "plus 389"},
        {c[1].second, "plus 65432"},
        {c[2].second, "minus 478"},
        {c[3].second, "minus 12000"},
        {c[4].first, "345 krat 207"},
        {c[5].first, "12345 krat 6789"},
        {c[6].first, "956"},
        {c[6].second, "23"},
    };
    for (const auto& [caption, expected] : captions)
        EXPECT_EQ(caption.toStdString(), expected);
    EXPECT_EQ(SpokenSigns().divided, QStringLiteral("deljeno z"));
}

// The class overview's chart writes each operation by SignOf: the operation
// must get its own sign, and typesetting's minus and times are the real
// signs, not the hyphen and the letter the labels show.
TEST(SheetSignsTest, EachOperationItsOwnSign)
{
    for (const SheetSigns* signs : {&ShownSigns(), &SpokenSigns(), &TypesetSigns()}) {
        const QString* const inOrder[] = {&signs->plus, &signs->minus, &signs->times, &signs->divided};
        for (std::size_t op = 0; op < std::size(inOrder); ++op)
            EXPECT_EQ(&SignOf(*signs, static_cast<Operation>(op)), inOrder[op]) << op;
    }
    EXPECT_EQ(TypesetSigns().plus, QStringLiteral("+"));
    EXPECT_EQ(TypesetSigns().minus, QStringLiteral("\u2212"));
    EXPECT_EQ(TypesetSigns().times, QStringLiteral("\u00D7"));
    EXPECT_EQ(TypesetSigns().divided, QStringLiteral(":"));
}

}  // namespace
}  // namespace kvizomat
