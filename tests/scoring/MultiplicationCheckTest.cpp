// SPDX-License-Identifier: GPL-3.0-or-later
// The multiplication check: the worked layout with both rules, the matching
// of the pupil's partial products, the product's verdict and the procedure
// line, and boxes far beyond what a pupil normally types.
#include "ScoringTestSupport.h"

#include <QStringList>

#include <limits>

namespace kvizomat::test {
namespace {

// Feeds two operands, a typed product and the pupil's box of lines to CheckMultiplication and
// compares the texts, rules and points that come back. Both fixtures set a comma locale before the
// test body runs, because the verdict writes half points with the locale's separator. Take stores
// a result and counts it into a tally, so it has to run before a test reads the texts or the tally
// change. Single tests pin whole layouts and a very long box, while the table sends its rows
// through one shared body.
class MultiplicationCheck : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so neither the locale nor the tally
    // carries over from one test to the next.
    ScopedDefaultLocale locale_{CommaLocale()};
    CountedCheck counted;
};

TEST_F(MultiplicationCheck, WorkedLayoutAndRules)
{
    // The multiplier is worked from its left digit: 345 x 2 = 690, 345 x 0 = 0, 345 x 7 = 2415.
    // That earns three lines at 0.5 plus 1 for the product, 2.5 in all.
    counted.Take(CheckMultiplication(345, 207, 71415, {"690", "0", "2415"}));

    // Each partial product ends under the multiplier digit it belongs to: 690 ends in column 7
    // under the 2, 0 in column 8 and 2415 in column 9. The product ends in column 9 too.
    EXPECT_EQ(counted.Texts(), (std::vector<QString>{
                                   Sp("345 x 207"),
                                   Sp("____690"),
                                   Sp("_______0"),
                                   Sp("_____2415"),
                                   Sp("__=_71415"),
                                   QStringLiteral("71415 je pravilen: 2,5 t od 2,5 t"),
                                   QStringLiteral("Postopek: 690 0 2415  "),
                               }));
    // The index counts from zero: header 0, partial products 1 to 3, product 4, verdict 5.
    EXPECT_EQ(counted.result.verdictLine, 5);

    // One rule right under the header, drawn at once, and one under the last
    // partial product, drawn after the product; both 9 characters long.
    EXPECT_EQ(counted.result.rules, (std::vector<CheckRule>{{0, 0, 9}, {3, 4, 9}}));
}

TEST_F(MultiplicationCheck, FourDigitMultiplierTakesEightLines)
{
    // Zeros of the multiplier keep their own lines, each one column further right, so four digits
    // give header, four partials, product, verdict and procedure.
    counted.Take(CheckMultiplication(12345, 1000, 12345000, {"12345", "0", "0", "0"}));

    EXPECT_EQ(counted.Texts(), (std::vector<QString>{
                                   Sp("12345 x 1000"),
                                   Sp("____12345"),
                                   Sp("_________0"),
                                   Sp("__________0"),
                                   Sp("___________0"),
                                   Sp("__=_12345000"),
                                   QStringLiteral("12345000 je pravilen: 3 t od 3 t"),
                                   QStringLiteral("Postopek: 12345 0 0 0  "),
                               }));
    EXPECT_EQ(counted.result.rules, (std::vector<CheckRule>{{0, 0, 12}, {4, 5, 12}}));
}

TEST_F(MultiplicationCheck, PointSeparatorInVerdict)
{
    // This local locale replaces the fixture's comma and is destroyed first, so the two are undone
    // in reverse order.
    ScopedDefaultLocale point{PointLocale()};
    // Two matching lines give 1 point. 71416 shares four of five digits with 71415, which adds 0.5
    // for a close product.
    counted.Take(CheckMultiplication(345, 207, 71416, {"690", "2415"}));
    EXPECT_EQ(counted.Texts()[5], QStringLiteral("Odgovor 71416 je napacen: 1.5 t od 2.5 t"));
}

// The name belongs to the base class, yet a row can list it first without inner braces, because
// aggregate initialization lets the base take the first value.
struct ScoringCase : NamedCase {
    std::int32_t a, b;
    // A plain number, a default Answer for a blank field, or Unreadable holding the text as typed,
    // which the verdict repeats.
    Answer answer;
    // One typed line per entry. Blanks are accepted inside a line only as digit grouping: "74 070"
    // matches 74070, but "69 0" does not match 690.
    QStringList box;
    // A wrong product still earns 0.5 if enough places agree, namely the digit count of the right
    // product divided by 3, rounded down. Against 999890001, 911111111 agrees in two places and
    // gets nothing, while 991111111 agrees in three.
    const char* verdict;
    const char* procedure;
    double earned;  // of 0.5 per digit of b plus 1
    // Depends on the product alone: a right product with no matching line counts as correct, and a
    // blank product with four right lines counts as wrong.
    bool correct;
};


using MultiplicationScoring = CaseTable<ScoringCase>;

TEST_P(MultiplicationScoring, VerdictProcedureAndTally)
{
    const ScoringCase& c = GetParam();
    CountedCheck counted;
    counted.Take(CheckMultiplication(c.a, c.b, c.answer, c.box));

    const std::vector<QString> texts = counted.Texts();
    // The sizes are unsigned, so size() - 2 on a shorter list would wrap around and index far
    // outside it; the assertion stops the test first.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], QString::fromUtf8(c.verdict));
    EXPECT_EQ(texts.back(), QString::fromUtf8(c.procedure));

    const int multiplierDigits = static_cast<int>(QString::number(c.b).size());
    // Header, product, verdict and procedure make the fixed 4. The number of typed lines plays no
    // part, so fourteen of them under 207 still give seven texts.
    EXPECT_EQ(texts.size(), static_cast<std::size_t>(multiplierDigits + 4));
    ExpectCounted(counted.tally, 0.5 * multiplierDigits + 1, c.earned, c.correct);
}

QStringList ManyLines()
{
    // Eleven lines that match nothing, then the right partial products: a
    // list cut at ten lines would lose them.
    QStringList box;
    // Gives 1000 to 1010, none of which equals 690, 0 or 2415.
    for (int i = 0; i < 11; ++i)
        box << QString::number(i + 1000);
    // Reversed order, so this row also depends on matching that ignores position.
    box << "2415"
        << "0"
        << "690";
    return box;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, MultiplicationScoring, ::testing::Values(
    ScoringCase{"AllRight", 345, 207, 71415, {"690", "0", "2415"},
                "71415 je pravilen: 2,5 t od 2,5 t", "Postopek: 690 0 2415  ", 2.5, true},
    ScoringCase{"AnyOrder", 345, 207, 71415, {"2415", "690", "0"},
                "71415 je pravilen: 2,5 t od 2,5 t", "Postopek: 2415 690 0  ", 2.5, true},
    ScoringCase{"LineCountsOnce", 345, 207, 71415, {"690", "690", "690"},
                "71415 je pravilen: 1,5 t od 2,5 t", "Postopek: 690 690 690  ", 1.5, true},
    ScoringCase{"MissingZeroLineCloseProduct", 345, 207, 71416, {"690", "2415"},
                "Odgovor 71416 je napacen: 1,5 t od 2,5 t", "Postopek: 690 2415  ", 1.5, false},
    ScoringCase{"TrailingZeroDoesNotMatch", 345, 207, 71415, {"6900", "0", "2415"},
                "71415 je pravilen: 2 t od 2,5 t", "Postopek: 6900 0 2415  ", 2, true},
    ScoringCase{"InnerBlankOrLeadingZeroDoesNotMatch", 345, 207, 71415, {"69 0", "00", "02415"},
                "71415 je pravilen: 1 t od 2,5 t", "Postopek: 69 0 00 02415  ", 1, true},
    ScoringCase{"BlanksAndControlsAroundIgnored", 345, 207, 71415,
                {"", "  690 ", "", "\t0\r", "2415\x01", " \t "},
                "71415 je pravilen: 2,5 t od 2,5 t", "Postopek: 690 0 2415  ", 2.5, true},
    ScoringCase{"EmptyBox", 345, 207, Answer(), {"", "", ""},
                "Odgovor / je napacen: 0 t od 2,5 t", "Postopek: / ", 0, false},
    ScoringCase{"GroupedLinesAreNumbers", 12345, 6789, Answer(), {"74 070", " 86 415 ", "98760", "111 105"},
                "Odgovor / je napacen: 2 t od 3 t", "Postopek: 74 070 86 415 98760 111 105  ", 2, false},
    ScoringCase{"UnreadableProductBesideRightLines", 345, 207, Answer::Unreadable("71.415"),
                {"690", "0", "2 415"}, "Odgovor 71.415 je napacen: 1,5 t od 2,5 t",
                "Postopek: 690 0 2 415  ", 1.5, false},
    ScoringCase{"NoLinesAtAll", 345, 207, 71415, {},
                "71415 je pravilen: 1 t od 2,5 t", "Postopek: / ", 1, true},
    // "    0" agrees with 72450 in the units, and 1 >= 5 div 3.
    ScoringCase{"TypedZeroMatchesFinalZero", 345, 210, 0, {"", "", ""},
                "Odgovor 0 je napacen: 0,5 t od 2,5 t", "Postopek: / ", 0.5, false},
    ScoringCase{"BlankProductNeverMatches", 345, 210, Answer(), {"", "", ""},
                "Odgovor / je napacen: 0 t od 2,5 t", "Postopek: / ", 0, false},
    ScoringCase{"LongProductComparedFromLeft", 345, 207, 714150, {},
                "Odgovor 714150 je napacen: 0,5 t od 2,5 t", "Postopek: / ", 0.5, false},
    ScoringCase{"MinusNeverAgrees", 345, 207, -71415, {},
                "Odgovor -71415 je napacen: 0 t od 2,5 t", "Postopek: / ", 0, false},
    // 99999 x 9999 = 999890001: nine digits need three agreeing places.
    ScoringCase{"NineDigitsTwoAgreeing", 99999, 9999, 911111111, {},
                "Odgovor 911111111 je napacen: 0 t od 3 t", "Postopek: / ", 0, false},
    ScoringCase{"NineDigitsThreeAgreeing", 99999, 9999, 991111111, {},
                "Odgovor 991111111 je napacen: 0,5 t od 3 t", "Postopek: / ", 0.5, false},
    ScoringCase{"RepeatedDigitNeedsBothLines", 123, 121, 14883, {"123", "246"},
                "14883 je pravilen: 2 t od 2,5 t", "Postopek: 123 246  ", 2, true},
    ScoringCase{"RepeatedDigitBothLines", 123, 121, 14883, {"123", "246", "123"},
                "14883 je pravilen: 2,5 t od 2,5 t", "Postopek: 123 246 123  ", 2.5, true},
    ScoringCase{"ElevenAndMoreLines", 345, 207, 71415, ManyLines(),
                "71415 je pravilen: 2,5 t od 2,5 t",
                "Postopek: 1000 1001 1002 1003 1004 1005 1006 1007 1008 1009 1010 2415 0 690  ",
                2.5, true},
    ScoringCase{"SmallestAnswer", 345, 207, std::numeric_limits<std::int32_t>::min(), {},
                "Odgovor -2147483648 je napacen: 0 t od 2,5 t", "Postopek: / ", 0, false},
    ScoringCase{"LargestAnswer", 99999, 9999, std::numeric_limits<std::int32_t>::max(), {},
                "Odgovor 2147483647 je napacen: 0 t od 3 t", "Postopek: / ", 0, false}),
    RowName());
// clang-format on

TEST_F(MultiplicationCheck, TenThousandLinesOfAnyText)
{
    QStringList box;
    // The third entry is blank and is left out of the procedure line; the other four survive
    // trimming, though none of them equals a partial product.
    const QString odd[] = {QStringLiteral("\t\u010D\u0161\u017E\t"), QStringLiteral("\U0001F600 69 0"), QString(),
                           QStringLiteral("\u00A0690\u00A0"), QStringLiteral(" \x7F ")};
    // 10000 lines over five texts repeat each one 2000 times, the count expected further down.
    for (int i = 0; i < 10000; ++i)
        box << odd[i % 5];
    box << "0"
        << " 2415"
        << "690\t";

    counted.Take(CheckMultiplication(345, 207, 71415, box));

    const std::vector<QString> texts = counted.Texts();
    // Indexes 5 and 6 are read below, so a wrong size has to end the test here.
    ASSERT_EQ(texts.size(), 7u);
    // The no-break space is not trimmed, so " 690 " with it never matches.
    EXPECT_EQ(texts[5], QStringLiteral("71415 je pravilen: 2,5 t od 2,5 t"));
    // The three matching lines come last and lose their space and tab, which shows that the end of
    // the box is both read and trimmed.
    EXPECT_TRUE(texts[6].endsWith(QStringLiteral(" 0 2415 690  ")));
    EXPECT_TRUE(texts[6].startsWith(QStringLiteral("Postopek: \u010D\u0161\u017E \U0001F600 69 0 ")));
    // Every nonblank line is repeated, trimmed only of characters up to U+0020.
    EXPECT_EQ(texts[6].count(QStringLiteral(" \u010D\u0161\u017E ")), 2000);
    EXPECT_EQ(texts[6].count(QStringLiteral(" \u00A0690\u00A0 ")), 2000);
    // The delete character lies above U+0020, so trimming takes the blanks around it but keeps the
    // character itself.
    EXPECT_EQ(texts[6].count(QStringLiteral(" \x7F ")), 2000);
    EXPECT_EQ(ChangeOf(counted.tally).earned, 2.5);
}

}  // namespace
}  // namespace kvizomat::test
