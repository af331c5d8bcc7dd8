// SPDX-License-Identifier: GPL-3.0-or-later
// The number texts: general, positional and cut-off fixed-decimal forms under
// a comma and a point, and the digit widths used for alignment.
#include "scoring/NumberText.h"

#include "ScoringTestSupport.h"

#include <limits>

namespace kvizomat::test {
namespace {

// Runs doubles through the number formatters and compares the exact text, mostly from tables with
// one row per value. The expected strings contain a decimal separator, so the tests that format
// numbers first install a scoped default locale, which the formatters pick up when called. The
// plain and fixed forms write their digits out in full, while the general form may use an
// exponent. The width tests at the end rest on that general form.
struct FormatCase {
    double value;
    const char* plain;
    const char* oneDecimal;
    const char* twoDecimals;
};

// GoogleTest finds this overload through the row's namespace and prints the value on failure;
// without it the row would appear as raw bytes.
void PrintTo(const FormatCase& row, std::ostream* os)
{
    *os << row.value;
}

class FormatWithComma : public ::testing::TestWithParam<FormatCase> {
    // Set while the fixture is constructed, so it is in force before the test body formats
    // anything.
    ScopedDefaultLocale locale_{CommaLocale()};
};

TEST_P(FormatWithComma, PlainAndFixed)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatPlainNumber(c.value), QString::fromUtf8(c.plain));
    // The cut is made on the number rounded to 15 digits, not on the stored binary value. 99.99 is
    // stored slightly below 99.99 and would otherwise give 99,98 with two decimals.
    EXPECT_EQ(FormatFixedDecimals(c.value, 1), QString::fromUtf8(c.oneDecimal));
    EXPECT_EQ(FormatFixedDecimals(c.value, 2), QString::fromUtf8(c.twoDecimals));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatWithComma,
    ::testing::Values(FormatCase{0, "0", "0,0", "0,00"}, FormatCase{0.5, "0,5", "0,5", "0,50"},
                      FormatCase{1, "1", "1,0", "1,00"}, FormatCase{2, "2", "2,0", "2,00"},
                      FormatCase{12.5, "12,5", "12,5", "12,50"}, FormatCase{100, "100", "100,0", "100,00"},
                      // Cut, not rounded: the 15-digit text ends in 7, the kept digits in 6.
                      FormatCase{200.0 / 3, "66,6666666666667", "66,6", "66,66"},
                      FormatCase{0.1 + 0.2, "0,3", "0,3", "0,30"}, FormatCase{99.99, "99,99", "99,9", "99,99"},
                      // Below 1E-4 the general format switches to an exponent; the plain text
                      // writes its zeros out again.
                      FormatCase{1e-5, "0,00001", "0,0", "0,00"}, FormatCase{1.5e-7, "0,00000015", "0,0", "0,00"},
                      FormatCase{1.5e20, "150000000000000000000", "150000000000000000000,0",
                                 "150000000000000000000,00"}));

// The exponent form starts below 1E-4 and at 1E15. 0.0001 and 123456789012345 therefore stay
// positional, while 1e-5 becomes 1E-5 and 1e15 becomes 1E15, with no plus sign and no padding
// zeros in the exponent.
struct GeneralCase {
    double value;
    const char* text;
};

void PrintTo(const GeneralCase& row, std::ostream* os)
{
    *os << row.value;
}

class GeneralWithComma : public ::testing::TestWithParam<GeneralCase> {
    ScopedDefaultLocale locale_{CommaLocale()};
};

TEST_P(GeneralWithComma, Text)
{
    EXPECT_EQ(FormatGeneral(GetParam().value), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Table, GeneralWithComma,
    ::testing::Values(GeneralCase{423, "423"}, GeneralCase{-0.5, "-0,5"}, GeneralCase{0.0001, "0,0001"},
                      GeneralCase{1e-5, "1E-5"}, GeneralCase{1.5e-7, "1,5E-7"}, GeneralCase{-2.5e-9, "-2,5E-9"},
                      GeneralCase{123456789012345, "123456789012345"}, GeneralCase{1e15, "1E15"},
                      GeneralCase{1e20, "1E20"}, GeneralCase{1234567890123456, "1,23456789012346E15"},
                      // Rounding to 15 digits can carry into a new exponent.
                      GeneralCase{999999999999999.9, "1E15"}, GeneralCase{0.000099999999999999999, "0,0001"},
                      GeneralCase{std::numeric_limits<double>::max(), "1,79769313486232E308"},
                      GeneralCase{std::numeric_limits<double>::denorm_min(), "4,94065645841247E-324"}));

TEST(NumberText, ZeroDecimalsEndInTheSeparator)
{
    ScopedDefaultLocale locale{CommaLocale()};
    // The half is cut off, so 12.5 does not become 13, and the separator stays although no digit
    // follows it.
    EXPECT_EQ(FormatFixedDecimals(12.5, 0), QStringLiteral("12,"));
    EXPECT_EQ(FormatFixedDecimals(2, 0), QStringLiteral("2,"));
}

TEST(NumberText, PointLocaleWritesPoints)
{
    ScopedDefaultLocale locale{PointLocale()};
    EXPECT_EQ(CurrentDecimalSeparator(), u'.');
    EXPECT_EQ(FormatPlainNumber(0.5), QStringLiteral("0.5"));
    EXPECT_EQ(FormatFixedDecimals(2, 1), QStringLiteral("2.0"));
    EXPECT_EQ(FormatFixedDecimals(200.0 / 3, 2), QStringLiteral("66.66"));
    EXPECT_EQ(FormatGeneral(1.5e-7), QStringLiteral("1.5E-7"));
    // The exponent is written out under a point as well: seven zeros after the separator's first
    // place would be wrong, six precede the 15.
    EXPECT_EQ(FormatPlainNumber(1.5e-7), QStringLiteral("0.00000015"));
}

TEST(NumberText, SeparatorFollowsEveryLocaleChange)
{
    // Also undoes the direct setDefault calls below when the test ends, so later tests do not
    // inherit their locale.
    ScopedDefaultLocale locale{CommaLocale()};
    EXPECT_EQ(CurrentDecimalSeparator(), u',');
    QLocale::setDefault(PointLocale());
    EXPECT_EQ(CurrentDecimalSeparator(), u'.');
    EXPECT_EQ(FormatPlainNumber(2.5), QStringLiteral("2.5"));
    // Going back to a comma catches a separator that is remembered after the first change.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(CurrentDecimalSeparator(), u',');
    EXPECT_EQ(FormatPlainNumber(2.5), QStringLiteral("2,5"));
}

TEST(NumberText, DigitCount)
{
    const struct {
        // A double, so the rows can go past the 32-bit range and include negative zero.
        double value;
        // The width includes a minus sign, so -5 takes 2. Negative zero takes 1, and 1e15 takes 4
        // because its general text is 1E15.
        std::int32_t digits;
    } cases[] = {{0, 1},
                 {7, 1},
                 {423, 3},
                 {1000, 4},
                 {-5, 2},
                 {99999, 5},
                 {100000, 6},
                 {2147483647, 10},
                 {-2147483648.0, 11},
                 {999999999999999, 15},
                 {-999999999999999, 16},
                 {-0.0, 1},
                 {1e15, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(DigitCount(c.value), c.digits) << c.value;
}

}  // namespace
}  // namespace kvizomat::test
