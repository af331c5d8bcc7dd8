// Name tidying, the random draw and the invariants of generated sheets.
#include "sheet/ExerciseSheet.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <set>

namespace kvizomat {
namespace {

struct NameCase {
    const char* typed;
    const char* tidied;
};

class CapitalizeNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CapitalizeNameTest, TidiesCapitals)
{
    EXPECT_EQ(CapitalizeName(QString::fromUtf8(GetParam().typed)).toStdString(),
              GetParam().tidied);
}

INSTANTIATE_TEST_SUITE_P(
    Names, CapitalizeNameTest,
    ::testing::Values(NameCase{"JANEZ novak 5.A", "Janez Novak 5.a"},
                      NameCase{"ana-marija", "Ana-marija"},
                      NameCase{"mAJA kovač 4.b", "Maja Kovač 4.b"},
                      // Letters outside A to Z are never changed, whatever their place.
                      NameCase{"štefan", "štefan"}, NameCase{"ŠTEFAN", "Štefan"},
                      NameCase{"ČRT ŽAGAR", "Črt Žagar"},
                      // Blanks are neither trimmed nor collapsed.
                      NameCase{" ana", " Ana"}, NameCase{"ana  b", "Ana  B"},
                      NameCase{"   ", "   "}, NameCase{"", ""},
                      NameCase{"a\tb", "A\tb"}, NameCase{"ana ", "Ana "},
                      NameCase{"vnesi !!!", "Vnesi !!!"}, NameCase{"😀 ana", "😀 Ana"}));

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

int Digits(const QString& s)
{
    return static_cast<int>(s.size());
}

TEST(DrawExerciseSetTest, EverySheetKeepsItsCaptionFormsAndRanges)
{
    MersenneRandom random(2024);
    const QRegularExpression plain(QStringLiteral("^[1-9][0-9]*$"));
    for (int sheet = 0; sheet < 2000; ++sheet) {
        const ExerciseSet s = DrawExerciseSet(random);
        SCOPED_TRACE(sheet);
        auto expectNumber = [&](const QString& text, int digits) {
            EXPECT_TRUE(plain.match(text).hasMatch()) << text.toStdString();
            EXPECT_EQ(Digits(text), digits) << text.toStdString();
        };
        auto expectSigned = [&](const QString& text, QChar sign, int digits) {
            ASSERT_GE(text.size(), 3);
            EXPECT_EQ(text[0], sign);
            EXPECT_EQ(text[1], u' ');
            expectNumber(text.mid(2), digits);
        };
        auto expectProduct = [&](const QString& text, int first, int second) {
            const QStringList parts = text.split(QStringLiteral(" x "));
            ASSERT_EQ(parts.size(), 2) << text.toStdString();
            EXPECT_EQ(text.count(u'x'), 1);
            expectNumber(parts[0], first);
            expectNumber(parts[1], second);
        };
        expectNumber(s.add01, 4);
        expectSigned(s.add02, u'+', 3);
        expectNumber(s.add11, 6);
        expectSigned(s.add12, u'+', 5);
        expectNumber(s.sub01, 4);
        expectSigned(s.sub02, u'-', 3);
        expectNumber(s.sub11, 6);
        expectSigned(s.sub12, u'-', 5);
        expectProduct(s.mul01, 3, 3);
        expectProduct(s.mul11, 5, 4);
        expectNumber(s.div01, 3);
        expectNumber(s.div02, 2);
        expectNumber(s.div11, 5);
        expectNumber(s.div12, 3);

        EXPECT_GT(s.sub01.toInt(), s.sub02.mid(2).toInt());
        EXPECT_GT(s.sub11.toInt(), s.sub12.mid(2).toInt());
        EXPECT_GT(s.div01.toInt(), s.div02.toInt());
        EXPECT_GT(s.div11.toInt(), s.div12.toInt());
        // Subtraction minuends start above 2000 and 200000.
        EXPECT_GT(s.sub01.toInt(), 2000);
        EXPECT_GT(s.sub11.toInt(), 200000);
        EXPECT_EQ(s.mul02Lines, 3);
        EXPECT_EQ(s.mul12Lines, 4);
    }
}

}  // namespace
}  // namespace kvizomat
