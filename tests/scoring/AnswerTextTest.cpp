// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the answer boxes: the first line, every line, and the number a
// line holds.
#include "scoring/AnswerText.h"

#include <gtest/gtest.h>

#include <limits>

namespace kvizomat {
namespace {

struct LinesCase {
    const char* text;
    const char* firstLine;
    QStringList lines;
};

class LinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LinesTest, EveryKindOfBreakEndsALine)
{
    const LinesCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(FirstLine(text).toStdString(), c.firstLine);
    EXPECT_EQ(Lines(text), c.lines) << Lines(text).join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Texts, LinesTest,
                         ::testing::Values(LinesCase{"", "", {}}, LinesCase{"690", "690", {"690"}},
                                           LinesCase{"690\n0\n2415", "690", {"690", "0", "2415"}},
                                           // A CR LF pair is one break; a lone CR is one too.
                                           LinesCase{"690\r\n0\r2415", "690", {"690", "0", "2415"}},
                                           // Blank lines are kept, a break at the end starts no line.
                                           LinesCase{"\n690\n\n", "", {"", "690", ""}},
                                           LinesCase{"12\u2028"
                                                     "34\u2029"
                                                     "56",
                                                     "12",
                                                     {"12", "34", "56"}}));

struct ParseCase {
    const char* text;
    std::int32_t value;
};

class ParseAnswerTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseAnswerTest, ReadsPlainDecimalNumbersOnly)
{
    EXPECT_EQ(ParseAnswer(QString::fromUtf8(GetParam().text)), GetParam().value) << "\"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseAnswerTest,
    ::testing::Values(ParseCase{"", 0}, ParseCase{"   ", 0}, ParseCase{"\t", 0}, ParseCase{"42", 42},
                      ParseCase{"  42", 42}, ParseCase{"\t42", 42}, ParseCase{"+42", 42}, ParseCase{"042", 42},
                      ParseCase{"-7", -7}, ParseCase{"42 ", 42}, ParseCase{"42\n7", 42}, ParseCase{"\n42", 0},
                      ParseCase{"4 2", 0}, ParseCase{"42a", 0}, ParseCase{"abc", 0}, ParseCase{"-", 0},
                      ParseCase{"+", 0}, ParseCase{"- 7", 0}, ParseCase{"4,2", 0}, ParseCase{"٤٢", 0},
                      // Groups of three digits after a first group of one to three.
                      ParseCase{"8 391", 8391}, ParseCase{"257 649", 257649}, ParseCase{"-1 000 000", -1000000},
                      ParseCase{"+012 345", 12345}, ParseCase{"1 2 3", 0}, ParseCase{"1234 567", 0},
                      ParseCase{"12 34", 0}, ParseCase{"12  345", 0}, ParseCase{"12 345 ", 12345},
                      ParseCase{"12 3456", 0}, ParseCase{"1\t345", 0}, ParseCase{"1\u00a0345", 0},
                      // Base prefixes are no numbers here.
                      ParseCase{"$1F", 0}, ParseCase{"x1F", 0}, ParseCase{"0x1F", 0}, ParseCase{"%101", 0},
                      ParseCase{"&17", 0}, ParseCase{"-$1F", 0},
                      // The 32-bit range exactly; beyond it no wrapped value.
                      ParseCase{"2147483647", 2147483647}, ParseCase{"2 147 483 647", 2147483647},
                      ParseCase{"-2147483648", std::numeric_limits<std::int32_t>::min()}, ParseCase{"2147483648", 0},
                      ParseCase{"-2147483649", 0}, ParseCase{"4294967338", 0}, ParseCase{"9999999999999999999", 0},
                      ParseCase{"000000000000000000000042", 42}));

struct ShownCase {
    const char* box;
    Answer::Kind kind;
    const char* shown;
};

class ReadAnswerTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ReadAnswerTest, ShowsBlankAsSlashAndTheRestAsTyped)
{
    const Answer answer = ReadAnswer(QString::fromUtf8(GetParam().box));
    EXPECT_EQ(answer.kind(), GetParam().kind) << "\"" << GetParam().box << "\"";
    EXPECT_EQ(answer.shown().toStdString(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ReadAnswerTest,
    ::testing::Values(ShownCase{"", Answer::Kind::Blank, "/"}, ShownCase{" \r\n\t \n", Answer::Kind::Blank, "/"},
                      // Only the first line is read.
                      ShownCase{"\n5", Answer::Kind::Blank, "/"}, ShownCase{" 0 ", Answer::Kind::Number, "0"},
                      ShownCase{"-0", Answer::Kind::Number, "0"}, ShownCase{"007", Answer::Kind::Number, "7"},
                      ShownCase{"8 391\nabc", Answer::Kind::Number, "8391"},
                      ShownCase{" 6.615 \n12", Answer::Kind::Unreadable, "6.615"},
                      ShownCase{"1 2 3", Answer::Kind::Unreadable, "1 2 3"},
                      ShownCase{"--5", Answer::Kind::Unreadable, "--5"},
                      ShownCase{"ščž", Answer::Kind::Unreadable, "ščž"}));

// Only a text in groups of three loses its spaces; anything else keeps its
// spelling, so that it is compared as the pupil typed it.
TEST(WithoutDigitGroupsTest, JoinsOnlyWellFormedGroups)
{
    EXPECT_EQ(WithoutDigitGroups(u"1 380"), QStringLiteral("1380"));
    EXPECT_EQ(WithoutDigitGroups(u"111 105"), QStringLiteral("111105"));
    for (const char16_t* kept :
         {u"", u"13", u"07", u"1 2 3", u" 380", u"1 380 ", u"1  380", u"1234 567", u"+1 380", u"a 380"})
        EXPECT_EQ(WithoutDigitGroups(kept), QString::fromUtf16(kept));
}

}  // namespace
}  // namespace kvizomat
