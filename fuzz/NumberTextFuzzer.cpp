// SPDX-License-Identifier: GPL-3.0-or-later
// The number texts on any double (NaN, infinities, subnormals included) under
// both decimal separators: the general form is C's %.15G, the plain form
// never uses an exponent and reads back as the value, fixed decimals are cut
// and never rounded, and DigitCount is the width of a whole number.
#include "FuzzSupport.h"
#include "scoring/NumberText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace kvizomat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    static const QLocale comma(QLocale::Slovenian, QLocale::Slovenia);
    static const QLocale point(QLocale::English, QLocale::UnitedStates);
    QLocale::setDefault(data.ConsumeBool() ? comma : point);
    const QChar separator = CurrentDecimalSeparator();
    FUZZ_REQUIRE(separator == QLocale().decimalPoint().front(), "the separator in force");

    // Raw bits, so that every NaN payload and subnormal can come up.
    const auto bits = data.ConsumeIntegral<std::uint64_t>();
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    const auto decimals = data.ConsumeIntegralInRange<std::int32_t>(-3, 40);

    // The general form is C's %.15G with the separator in force, the
    // exponent without "+" and leading zeros, and no "-0".
    char c[64];
    std::snprintf(c, sizeof c, "%.15G", x);
    std::string general = c;
    if (const auto e = general.find('E'); e != std::string::npos) {
        std::string exponent = general.substr(e + 1);
        const bool below = exponent.front() == '-';
        exponent.erase(0, 1);
        exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
        general = general.substr(0, e + 1) + (below ? "-" : "") + exponent;
    }
    if (general == "-0")
        general = "0";
    if (std::isfinite(x))
        FUZZ_REQUIRE(FormatGeneral(x) == QString::fromLatin1(general).replace(u'.', separator),
                     "the general form is %.15G");

    const QString plain = FormatPlainNumber(x);
    const QString fixed = FormatFixedDecimals(x, decimals);
    const std::int32_t width = DigitCount(x);
    FUZZ_REQUIRE(width == FormatGeneral(x).size(), "DigitCount is the general format's width");
    if (!std::isfinite(x))
        return 0;

    FUZZ_REQUIRE(!plain.contains(u'E'), "no exponent in the plain form");
    // Read back in long double: rounding to 15 digits may step past the
    // largest double, and the text is still the right one.
    QString readable = plain;
    readable.replace(separator, u'.');
    const std::string ascii = readable.toStdString();
    char* end = nullptr;
    const long double back = std::strtold(ascii.c_str(), &end);
    FUZZ_REQUIRE(end == ascii.c_str() + ascii.size(), "the plain form is a number");
    // 15 significant digits: the relative error stays below 10^-14.
    FUZZ_REQUIRE(std::fabs(back - x) <= std::fabs(static_cast<long double>(x)) * 1e-14L, "the plain form reads back");

    const qsizetype sepAt = fixed.indexOf(separator);
    FUZZ_REQUIRE(sepAt >= 0, "a fixed text always has a separator");
    FUZZ_REQUIRE(fixed.size() - sepAt - 1 == std::max(decimals, 0), "exactly the asked decimals");
    // Cut, never rounded: the fixed text is the start of the plain text padded with zeros.
    QString padded = plain.contains(separator) ? plain : plain + separator;
    padded += QString(std::max(decimals, 0), u'0');
    FUZZ_REQUIRE(padded.startsWith(fixed), "fixed decimals are cut from the plain form");

    if (x == std::trunc(x) && std::fabs(x) < 1e15) {
        const QString whole = QString::number(static_cast<qint64>(x));
        FUZZ_REQUIRE(width == whole.size() || (x == 0 && width == 1), "width of a whole number");
    }
    return 0;
}
