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

INSTANTIATE_TEST_SUITE_P(
    Texts, LinesTest,
    ::testing::Values(LinesCase{"", "", {}}, LinesCase{"690", "690", {"690"}},
                      LinesCase{"690\n0\n2415", "690", {"690", "0", "2415"}},
                      // A CR LF pair is one break; a lone CR is one too.
                      LinesCase{"690\r\n0\r2415", "690", {"690", "0", "2415"}},
                      // Blank lines are kept, a break at the end starts no line.
                      LinesCase{"\n690\n\n", "", {"", "690", ""}},
                      LinesCase{"12\u2028" "34\u2029" "56", "12", {"12", "34", "56"}}));

struct ParseCase {
    const char* text;
    std::int32_t value;
};

class ParseAnswerTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseAnswerTest, ReadsPlainDecimalNumbersOnly)
{
    EXPECT_EQ(ParseAnswer(QString::fromUtf8(GetParam().text)), GetParam().value)
        << "\"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseAnswerTest,
    ::testing::Values(ParseCase{"", 0}, ParseCase{"   ", 0}, ParseCase{"\t", 0},
                      ParseCase{"42", 42}, ParseCase{"  42", 42}, ParseCase{"\t42", 42},
                      ParseCase{"+42", 42}, ParseCase{"042", 42}, ParseCase{"-7", -7},
                      ParseCase{"42 ", 0}, ParseCase{"4 2", 0}, ParseCase{"42a", 0},
                      ParseCase{"abc", 0}, ParseCase{"-", 0}, ParseCase{"+", 0},
                      ParseCase{"- 7", 0}, ParseCase{"4,2", 0}, ParseCase{"٤٢", 0},
                      // Base prefixes are no numbers here.
                      ParseCase{"$1F", 0}, ParseCase{"x1F", 0}, ParseCase{"0x1F", 0},
                      ParseCase{"%101", 0}, ParseCase{"&17", 0}, ParseCase{"-$1F", 0},
                      // The 32-bit range exactly; beyond it no wrapped value.
                      ParseCase{"2147483647", 2147483647},
                      ParseCase{"-2147483648", std::numeric_limits<std::int32_t>::min()},
                      ParseCase{"2147483648", 0}, ParseCase{"-2147483649", 0},
                      ParseCase{"4294967338", 0}, ParseCase{"9999999999999999999", 0},
                      ParseCase{"000000000000000000000042", 42}));

}  // namespace
}  // namespace kvizomat
