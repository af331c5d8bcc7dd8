// SPDX-License-Identifier: GPL-3.0-or-later
// Breaking a report line that is too long for its column.
#include "report/ColumnLines.h"

#include <gtest/gtest.h>

namespace kvizomat {
namespace {

struct BreakCase {
    const char* name;
    const char* line;
    qsizetype limit;
    QStringList pieces;
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class BreakIntoColumnTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakIntoColumnTest, PiecesWithinTheLimit)
{
    const BreakCase& c = GetParam();
    const QStringList pieces = BreakIntoColumn(QString::fromUtf8(c.line), c.limit);
    EXPECT_EQ(pieces, c.pieces) << pieces.join(u'|').toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lines, BreakIntoColumnTest, ::testing::Values(
    BreakCase{"FitsUnchanged", "Odgovor 41 z ostankom 13 je pravilen: 3 t", 46,
              {"Odgovor 41 z ostankom 13 je pravilen: 3 t"}},
    BreakCase{"TrailingSpacesNotCounted", "Postopek: 690 0 2415  ", 20, {"Postopek: 690 0 2415  "}},
    BreakCase{"EmptyLine", "", 46, {""}},
    BreakCase{"AfterTheLastColonThatFits", "Odgovor 41 z ostankom 13 je pravilen: 3 t od 3 t", 46,
              {"Odgovor 41 z ostankom 13 je pravilen:", "3 t od 3 t"}},
    BreakCase{"ColonBeforeLaterSpaces", "Postopek: 690 0 2415 1234  ", 20,
              {"Postopek:", "690 0 2415 1234  "}},
    BreakCase{"ColonBeyondTheLimitIgnored", "abc def ghi: jkl", 10, {"abc def", "ghi: jkl"}},
    BreakCase{"AtTheLastSpace", "aaaa bbbb cccc", 10, {"aaaa bbbb", "cccc"}},
    BreakCase{"SpacesAtTheBreakDropped", "aaaa   bbbbbb", 10, {"aaaa", "bbbbbb"}},
    BreakCase{"LongWordCut", "abcdefghijklmno", 10, {"abcdefghij", "klmno"}},
    BreakCase{"AtMostThreePieces", "aa bb cc dd ee ff gg hh ii jj", 10,
              {"aa bb cc", "dd ee ff", "gg hh i..."}},
    BreakCase{"ThirdPieceFitsWhole", "aa bb cc dd ee ff gg hh ii", 10,
              {"aa bb cc", "dd ee ff", "gg hh ii"}},
    BreakCase{"OneCharacterBeyondTheBmpCountsOnce", "😀😀😀😀😀", 4, {"😀😀😀😀", "😀"}},
    BreakCase{"CharactersBeyondTheBmpUpToTheLimitFit", "😀😀😀😀  ", 4, {"😀😀😀😀  "}}));
// clang-format on

TEST(BreakIntoColumnTest, OnePieceEndsInDotsWhenThatIsAllThereMayBe)
{
    EXPECT_EQ(BreakIntoColumn(QStringLiteral("abcdefghijkl"), 10, 1), QStringList{"abcdefg..."});
}

}  // namespace
}  // namespace kvizomat
