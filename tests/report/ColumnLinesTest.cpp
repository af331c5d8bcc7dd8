// SPDX-License-Identifier: GPL-3.0-or-later
// Breaking a report line that is too long for its column.
#include "report/ColumnLines.h"

#include <gtest/gtest.h>

namespace kvizomat {
namespace {

// Two table-driven suites check how report lines are split: BreakIntoColumn takes a line and a
// limit, and FitVerdict also takes the spans of the line that hold typed text. Both compare the
// complete list of pieces, so the number of pieces, their order and the blanks kept at their ends
// all count. The verdict suite builds its line and its spans from alternating parts, so a row
// never states offsets by hand.
struct BreakCase {
    const char* name;
    const char* line;
    // Counts characters, not UTF-16 units: four emoji fit a limit of 4 although QString holds them
    // as eight units. Blanks at the end are free, so "Postopek: 690 0 2415" with two more spaces
    // fits 20.
    qsizetype limit;
    // An empty line gives one empty piece, not an empty list.
    QStringList pieces;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BreakCase.
void PrintTo(const BreakCase& c, std::ostream* os)
{
    *os << c.name;
}

class BreakIntoColumnTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreakIntoColumnTest, PiecesWithinTheLimit)
{
    const BreakCase& c = GetParam();
    // The piece count is left to its default, which the rows expect to be three: the last piece of
    // ten pairs is "gg hh i...", seven characters and three dots for a limit of 10.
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
    // With one piece allowed the dots come out of the limit: 10 - 3 leaves seven letters.
    EXPECT_EQ(BreakIntoColumn(QStringLiteral("abcdefghijkl"), 10, 1), QStringList{"abcdefg..."});
}

// A verdict line given as its parts: fixed words, and between them what the
// pupil typed (the echoes), which alone may be shortened.
struct VerdictCase {
    const char* name;
    // The position decides the role: odd indexes are echoes. A row that starts with an echo needs
    // an empty fixed part before it.
    std::vector<const char*> parts;  // fixed, echo, fixed, echo, ..., fixed
    // Shortening stops as soon as the line fits: two answers of 8 digits make 59 characters, and
    // cutting each to six digits and "…" gives exactly 57.
    qsizetype limit;
    // Not a hard cap: where the fixed words alone are too long, a row with 1 here still expects
    // two pieces.
    qsizetype maxPieces;
    QStringList pieces;
};

void PrintTo(const VerdictCase& c, std::ostream* os)
{
    *os << c.name;
}

class FitVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(FitVerdictTest, ShortensOnlyWhatThePupilTyped)
{
    const VerdictCase& c = GetParam();
    QString line;
    std::vector<EchoedSpan> echoed;
    for (std::size_t i = 0; i < c.parts.size(); ++i) {
        const QString part = QString::fromUtf8(c.parts[i]);
        // Must run before the part is appended, while line.size() is still its start. "Odgovor "
        // then "41" gives the half-open span 8 to 10, in UTF-16 units.
        if (i % 2 == 1)
            echoed.push_back({line.size(), line.size() + part.size()});
        line += part;
    }
    const QStringList pieces = FitVerdict(line, echoed, c.limit, c.maxPieces);
    EXPECT_EQ(pieces, c.pieces) << pieces.join(u'|').toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Verdicts, FitVerdictTest, ::testing::Values(
    VerdictCase{"FitsUnchanged", {"Odgovor ", "41", " z ostankom ", "13", " je pravilen: 3 t od 3 t"}, 57, 1,
                {"Odgovor 41 z ostankom 13 je pravilen: 3 t od 3 t"}},
    // Where the pieces allowed hold it, the line breaks as any other.
    VerdictCase{"BreaksWhereItMay", {"Odgovor ", "41", " z ostankom ", "13", " je pravilen: 3 t od 3 t"}, 46, 2,
                {"Odgovor 41 z ostankom 13 je pravilen:", "3 t od 3 t"}},
    // The longer echo gives way first, the later of two alike.
    VerdictCase{"BothAnswersShortened",
                {"Odgovor ", "12345678", " z ostankom ", "12345678", " je napacen: 0 t od 3 t"}, 57, 1,
                {"Odgovor 123456\u2026 z ostankom 123456\u2026 je napacen: 0 t od 3 t"}},
    VerdictCase{"TheLongerAnswerFirst",
                {"Odgovor ", "41", " z ostankom ", "Ne vem, ker nismo delali deljenja", " je napacen: 2 t od 3 t"},
                57, 1, {"Odgovor 41 z ostankom Ne vem, ker\u2026 je napacen: 2 t od 3 t"}},
    VerdictCase{"NoBlankBeforeTheDots",
                {"Odgovor ", "Ne vem, tega se nismo ucili", " je napacen: 0 t od 2 t"}, 40, 1,
                {"Odgovor Ne vem,\u2026 je napacen: 0 t od 2 t"}},
    VerdictCase{"ACharacterBeyondTheBmpCountsOnce",
                {"Odgovor ", "😀😀😀😀😀😀😀😀😀😀", " je napacen: 0 t od 2 t"}, 36, 1,
                {"Odgovor 😀😀😀😀\u2026 je napacen: 0 t od 2 t"}},
    // Every echo down to "…" and still too long: the fixed words take the
    // pieces they need, whole.
    VerdictCase{"TheFixedWordsNeedTwoPieces",
                {"Odgovor ", "12345678", " z ostankom ", "12345678", " je napacen: 2,5 t od 3 t"}, 46, 1,
                {"Odgovor \u2026 z ostankom \u2026 je napacen:", "2,5 t od 3 t"}},
    // A blank answer shows as "/", which has nothing to give.
    VerdictCase{"NothingToShorten", {"Odgovor ", "/", " z ostankom ", "/", " je napacen: 0 t od 3 t"}, 40, 1,
                {"Odgovor / z ostankom / je napacen:", "0 t od 3 t"}}));
// clang-format on

TEST(FitVerdictTest, APastedPageKeepsItsBeginning)
{
    // Far longer than any column, so nearly all of the echo has to go.
    const QString typed = QString(100000, u'7');
    const QString line = QStringLiteral("Odgovor ") + typed + QStringLiteral(" je napacen: 0 t od 2 t");
    const QStringList pieces = FitVerdict(line, {{8, 8 + typed.size()}}, 46, 1);
    // The fixed words take 8 + 23 of the 46 characters, which leaves 15: fourteen sevens and the
    // "…".
    EXPECT_EQ(pieces, QStringList{QStringLiteral("Odgovor 77777777777777\u2026 je napacen: 0 t od 2 t")});
}

}  // namespace
}  // namespace kvizomat
