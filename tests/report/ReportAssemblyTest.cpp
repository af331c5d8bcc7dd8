// SPDX-License-Identifier: GPL-3.0-or-later
// The report page as a whole, drawn on a recording page: every text with its
// position, the rules, the style switches, the summary, grade and scale.
#include "report/ReportAssembly.h"
#include "report/Grade.h"
#include "support/DefaultLocale.h"
#include "support/FixedExercises.h"
#include "support/RecordingPage.h"

#include <gtest/gtest.h>

#include <set>

namespace kvizomat {
namespace {

using test::LineAt;
using test::PageOp;
using test::RecordingPage;
using test::TextAt;

class CommaLocale : public ::testing::Test {
protected:
    test::ScopedDefaultLocale locale_{test::CommaLocale()};
};

SheetSnapshot FixedSheet()
{
    SheetSnapshot s;
    s.exercises = test::FixedExercises();
    s.add03 = "4956";
    s.add13 = "";
    s.sub03 = "4535\nsecond line is never read";
    s.sub13 = "688000";
    s.mul02 = "\n690\n  0 \n\n2415\n";
    s.mul03 = "71415";
    s.mul12 = "\n\n\n";
    s.mul13 = "";
    s.div03 = "41";
    s.div04 = " 13 ";
    s.div13 = "0100";
    s.div14 = "45";
    s.pupilName = QString::fromUtf8("Žan Čebašek 5.a");
    s.solvingTime = "0:12:34";
    return s;
}

const ReportDateTexts kDate{QStringLiteral("17. 12. 26"), QStringLiteral("10:11:12")};

TEST_F(CommaLocale, WritesEveryLineAtItsPlace)
{
    RecordingPage page;
    ScoreTally tally;
    tally.CorrectCount = 99;  // a run starts again from zero
    WriteReport(page, tally, FixedSheet(), kDate);

    const std::vector<TextAt> expected = {
        {20, 20, "Osnovne racunske operacije z naravnimi stevili"},
        {20, 27, QString::fromUtf8("Žan Čebašek 5.a")},
        {20, 35, "Sestevanje"},
        {20, 40, "Kriterij: vsaka pravilna stevka 0,5 tocke."},
        {20, 45, "  4567"}, {20, 50, "+  389"}, {20, 55, "= 4956"},
        {20, 60, "Odgovor 4956 je pravilen: 2 t od 2 t"},
        {140, 45, "  123456"}, {140, 50, "+  65432"}, {140, 55, "= 188888"},
        {140, 60, "Odgovor 0 je napacen: 0 t od 3 t"},
        {20, 67, "Odstevanje"},
        {20, 72, "Kriterij: vsaka pravilna stevka 0,5 tocke."},
        {20, 77, "  5003"}, {20, 82, "-  478"}, {20, 87, "= 4525"},
        {20, 92, "Odgovor 4535 je napacen: 1,5 t od 2 t"},
        {140, 77, "  700000"}, {140, 82, "-  12000"}, {140, 87, "= 688000"},
        {140, 92, "Odgovor 688000 je pravilen: 3 t od 3 t"},
        {20, 99, "Mnozenje"},
        {20, 104, "Kriterij: vsak pravilni delni izracun 0,5 tocke, rezultat 1 t (do tretjine "
                  "napacih stevk 0.5t)."},
        {20, 109, "345 x 207"}, {20, 114, "    690"}, {20, 119, "       0"},
        {20, 124, "     2415"}, {20, 129, "  = 71415"},
        {20, 134, "71415 je pravilen: 2,5 t od 2,5 t"}, {20, 139, "Postopek: 690 0 2415  "},
        {140, 109, "12345 x 6789"}, {140, 114, "    74070"}, {140, 119, "     86415"},
        {140, 124, "      98760"}, {140, 129, "      111105"}, {140, 134, "  = 83810205"},
        {140, 139, "Odgovor 0 je napacen: 0 t od 3 t"}, {140, 144, "Postopek: / "},
        {20, 151, "Deljenje"},
        {20, 156, "Kriterij: vsaka pravilna stevka kolicnika 1 tocka, pravilni ostanek 1 tocka."},
        {20, 161, "956 : 23 = 41"}, {20, 166, " 36"}, {20, 171, " 13"},
        {20, 176, "Odgovor 41 z ostankom 13 je pravilen: 3 t od 3 t"},
        {140, 161, "12345 : 123 = 100"}, {140, 166, "  04"}, {140, 171, "   45"},
        {140, 176, "   45"}, {140, 181, "Odgovor 100 z ostankom 45 je pravilen: 4 t od 4 t"},
        {20, 191, "Pravilnih: 5   Napacnih: 3   Tock: 16,0 od 22,5 (71,11 %)"},
        {155, 191, "Ocena: Dobro(3)"},
        {20, 196, "Cas resevanja: 0:12:34   Datum: 17. 12. 26 ob 10:11:12"},
        {20, 201, "Kriterij ocenjevanja: Zadostno(2) od 10,1 t (45 %); Dobro(3) od 14,4 t (64 %); "
                  "Pravdobro(4) od 17,5 t (78 %); Odlicno(5) od 20,2 t (90 %). "},
    };
    EXPECT_EQ(page.texts(), expected);

    const std::vector<LineAt> rules = {
        {20, 51, 36.2f, 51, 0.2f},   {140, 51, 161.6f, 51, 0.2f},  {20, 83, 36.2f, 83, 0.2f},
        {140, 83, 161.6f, 83, 0.2f}, {20, 110, 44.3f, 110, 0.2f},  {20, 125, 44.3f, 125, 0.2f},
        {140, 110, 172.4f, 110, 0.2f}, {140, 130, 172.4f, 130, 0.2f},
    };
    EXPECT_EQ(page.lines(), rules);

    EXPECT_EQ(tally.CorrectCount, 5);
    EXPECT_EQ(tally.WrongCount, 3);
    EXPECT_EQ(tally.PointsEarned, 16.0);
    EXPECT_EQ(tally.PointsPossible, 22.5);
}

TEST_F(CommaLocale, SelectsEachStyleWithBlackOverThreeFonts)
{
    RecordingPage page;
    ScoreTally tally;
    WriteReport(page, tally, FixedSheet(), kDate);

    EXPECT_EQ(page.fonts, (std::vector<std::string>{"Helvetica-Bold", "Courier", "Times-Italic"}));
    std::vector<std::pair<int, int>> switches;
    for (std::size_t i = 0; i < page.ops.size(); ++i) {
        const PageOp& op = page.ops[i];
        if (op.kind != PageOp::Kind::SetFont)
            continue;
        switches.emplace_back(op.font, op.size);
        ASSERT_LT(i + 1, page.ops.size());
        EXPECT_EQ(page.ops[i + 1].kind, PageOp::Kind::SetFillColor) << "after switch " << i;
        EXPECT_EQ(page.ops[i + 1].color, kBlack);
    }
    const int helvetica = 0, courier = 1, times = 2;
    std::vector<std::pair<int, int>> expected = {{helvetica, 16}, {helvetica, 14}};
    for (int section = 0; section < 4; ++section) {
        expected.emplace_back(helvetica, 12);
        expected.emplace_back(times, 12);
        expected.emplace_back(courier, 12);
    }
    expected.insert(expected.end(), {{helvetica, 12}, {helvetica, 14}, {helvetica, 10}, {times, 10}});
    EXPECT_EQ(switches, expected);
    // The first text comes after a font is selected.
    const auto firstText = std::find_if(page.ops.begin(), page.ops.end(), [](const PageOp& op) {
        return op.kind == PageOp::Kind::PutText;
    });
    const auto firstFont = std::find_if(page.ops.begin(), page.ops.end(), [](const PageOp& op) {
        return op.kind == PageOp::Kind::SetFont;
    });
    EXPECT_LT(firstFont, firstText);
}

TEST_F(CommaLocale, SummaryStandsHigherAfterAShortSecondDivision)
{
    SheetSnapshot sheet = FixedSheet();
    sheet.exercises.div1 = {10500, 250};  // 105 < 250: only two step lines
    RecordingPage page;
    ScoreTally tally;
    WriteReport(page, tally, sheet, kDate);
    const auto texts = page.texts();
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[texts.size() - 4].y, 186);  // summary
    EXPECT_EQ(texts[texts.size() - 3].y, 186);  // grade on the summary's baseline
    EXPECT_EQ(texts[texts.size() - 2].y, 191);
    EXPECT_EQ(texts[texts.size() - 1].y, 196);
}

TEST_F(CommaLocale, TwoRunsOnTheSameSheetGradeAlike)
{
    RecordingPage first, second;
    ScoreTally a, b;
    WriteReport(first, a, FixedSheet(), kDate);
    WriteReport(second, b, FixedSheet(), kDate);
    EXPECT_EQ(first.ops, second.ops);
    EXPECT_EQ(a.PointsEarned, b.PointsEarned);
    EXPECT_EQ(a.ScorePercent, b.ScorePercent);
}

struct SummaryCase {
    double earned, possible;
    int correct, wrong;
    const char* summary;
    const char* grade;
    const char* scale;  // nullptr: not checked
};

class SummaryTest : public CommaLocale, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(SummaryTest, SummaryGradeAndScale)
{
    const SummaryCase& c = GetParam();
    ScoreTally tally;
    tally.PointsEarned = c.earned;
    tally.PointsPossible = c.possible;
    tally.CorrectCount = c.correct;
    tally.WrongCount = c.wrong;
    tally.ScorePercent = ScorePercentOf(c.earned, c.possible);
    EXPECT_EQ(SummaryText(tally).toStdString(), c.summary);
    EXPECT_EQ(GradeText(tally.ScorePercent).toStdString(), c.grade);
    if (c.scale) {
        EXPECT_EQ(GradingScaleText(c.possible).toStdString(), c.scale);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, SummaryTest,
    ::testing::Values(
        // A limit itself gets the higher grade.
        SummaryCase{9, 20, 2, 6, "Pravilnih: 2   Napacnih: 6   Tock: 9,0 od 20,0 (45,00 %)",
                    "Ocena: Zadostno(2)",
                    "Kriterij ocenjevanja: Zadostno(2) od 9,0 t (45 %); Dobro(3) od 12,8 t (64 %); "
                    "Pravdobro(4) od 15,6 t (78 %); Odlicno(5) od 18,0 t (90 %). "},
        SummaryCase{36, 40, 7, 1, "Pravilnih: 7   Napacnih: 1   Tock: 36,0 od 40,0 (90,00 %)",
                    "Ocena: Odlicno(5)", nullptr},
        SummaryCase{0, 21, 0, 8, "Pravilnih: 0   Napacnih: 8   Tock: 0,0 od 21,0 (0,00 %)",
                    "Ocena: Nezadostno(1)", nullptr},
        // 1750 / 23 = 76.0869...: cut, not raised.
        SummaryCase{17.5, 23, 5, 3, "Pravilnih: 5   Napacnih: 3   Tock: 17,5 od 23,0 (76,08 %)",
                    "Ocena: Dobro(3)",
                    "Kriterij ocenjevanja: Zadostno(2) od 10,3 t (45 %); Dobro(3) od 14,7 t (64 %); "
                    "Pravdobro(4) od 17,9 t (78 %); Odlicno(5) od 20,7 t (90 %). "},
        SummaryCase{15.5, 20, 4, 4, "Pravilnih: 4   Napacnih: 4   Tock: 15,5 od 20,0 (77,50 %)",
                    "Ocena: Dobro(3)", nullptr},
        SummaryCase{15.6, 20, 4, 4, "Pravilnih: 4   Napacnih: 4   Tock: 15,6 od 20,0 (78,00 %)",
                    "Ocena: Pravdobro(4)", nullptr},
        SummaryCase{8.5, 20, 1, 7, "Pravilnih: 1   Napacnih: 7   Tock: 8,5 od 20,0 (42,50 %)",
                    "Ocena: Nezadostno(1)", nullptr}));

TEST(ScorePercentOfTest, NothingEarnedIsZeroWithoutDividing)
{
    EXPECT_EQ(ScorePercentOf(0, 0), 0);
    EXPECT_EQ(ScorePercentOf(0, 23), 0);
    EXPECT_DOUBLE_EQ(ScorePercentOf(17.5, 23), 1750.0 / 23);
}

}  // namespace
}  // namespace kvizomat
