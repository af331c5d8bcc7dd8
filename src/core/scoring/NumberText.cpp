// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts of the report: the general format and the positional and
// fixed-decimal texts built on it, all with the separator of the regional
// settings in force.
#include "scoring/NumberText.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace kvizomat {

namespace {

constexpr int kSignificantDigits = 15;

// Like C's %G: positional notation only while the decimal exponent lies in
// [-4, 15); beyond that the zeros would outnumber the digits that carry
// information.
constexpr int kSmallestPlainExponent = -4;
constexpr int kLargestPlainExponent = kSignificantDigits - 1;

struct DecimalDigits {
    bool negative = false;
    std::string digits;  // without trailing zeros, never empty
    int exponent = 0;    // of the first digit
};

// Rounds |x| to 15 significant digits. std::to_chars is locale-independent,
// unlike printf, whose point follows setlocale() (which Qt calls at start-up).
DecimalDigits ToDecimalDigits(double x)
{
    char buffer[64];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), x,
                                      std::chars_format::scientific, kSignificantDigits - 1);
    const std::string text(buffer, result.ptr);  // "-d.dddde+XX"

    DecimalDigits out;
    std::size_t pos = 0;
    if (text[pos] == '-') {
        out.negative = true;
        ++pos;
    }
    const std::size_t ePos = text.find('e', pos);
    for (std::size_t i = pos; i < ePos; ++i)
        if (text[i] != '.')
            out.digits.push_back(text[i]);
    std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+' ? 1 : 0),
                    text.data() + text.size(), out.exponent);

    const std::size_t lastNonZero = out.digits.find_last_not_of('0');
    out.digits.erase(lastNonZero == std::string::npos ? 1 : lastNonZero + 1);
    return out;
}

QString FormatNonFinite(double x)
{
    if (std::isnan(x))
        return QStringLiteral("NaN");
    return x < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
}

}  // namespace

QChar CurrentDecimalSeparator()
{
    // Ask for a written number rather than QLocale::decimalPoint(): what counts
    // is the character that appears in the text, and that is what the report
    // and the separator-splitting below rely on. Writing that number costs far
    // more than comparing locales, and a report asks for every number it
    // writes, so the answer is kept for the regional settings last seen.
    struct Answer {
        QLocale locale;
        QChar separator;
    };
    thread_local std::optional<Answer> last;
    const QLocale locale;
    if (!last || last->locale != locale)
        last = Answer{locale, locale.toString(0.5f, 'g').contains(u'.') ? QChar(u'.') : QChar(u',')};
    return last->separator;
}

QString FormatGeneral(double x)
{
    if (!std::isfinite(x))
        return FormatNonFinite(x);
    if (x == 0)
        return QStringLiteral("0");  // also for -0: a pupil's score is never "-0"
    // Whole numbers of up to 15 digits, nearly every number of a report, are
    // exact at 15 significant digits and always positional: their plain
    // integer text is the answer, without the general rounding below.
    if (std::fabs(x) < 1e15 && x == std::trunc(x))
        return QString::number(static_cast<qint64>(x));

    const DecimalDigits d = ToDecimalDigits(x);
    const QChar separator = CurrentDecimalSeparator();
    const QString digits = QString::fromLatin1(d.digits.data(), static_cast<qsizetype>(d.digits.size()));

    QString out;
    if (d.negative)
        out += u'-';
    if (d.exponent < kSmallestPlainExponent || d.exponent > kLargestPlainExponent) {
        out += digits.front();
        if (digits.size() > 1)
            out += separator + digits.mid(1);
        out += u'E' + QString::number(d.exponent);
    } else if (d.exponent < 0) {
        out += u'0' + QString(separator) + QString(-d.exponent - 1, u'0') + digits;
    } else {
        const qsizetype wholeDigits = d.exponent + 1;
        if (digits.size() <= wholeDigits) {
            out += digits + QString(wholeDigits - digits.size(), u'0');
        } else {
            out += digits.left(wholeDigits) + separator + digits.mid(wholeDigits);
        }
    }
    return out;
}

QString FormatPlainNumber(double x)
{
    const QString general = FormatGeneral(x);
    const qsizetype ePos = general.indexOf(u'E');
    if (ePos < 0)
        return general;

    const QString mantissa = general.left(ePos);
    const int exponent = general.mid(ePos + 1).toInt();

    // The exponent form has one digit before its separator; a comma wins over
    // a point should both ever appear.
    QChar separator = CurrentDecimalSeparator();
    QString whole = mantissa;
    QString fraction;
    qsizetype sepPos = mantissa.indexOf(u',');
    if (sepPos < 0)
        sepPos = mantissa.indexOf(u'.');
    if (sepPos >= 0) {
        separator = mantissa.at(sepPos);
        whole = mantissa.left(sepPos);
        fraction = mantissa.mid(sepPos + 1);
    }

    if (exponent > 0)
        return whole + fraction + QString(std::max<qsizetype>(0, exponent - fraction.size()), u'0');

    // Keep a minus sign in front of the leading "0," instead of in the middle.
    QString sign;
    if (whole.startsWith(u'-')) {
        sign = QStringLiteral("-");
        whole.remove(0, 1);
    }
    return sign + u'0' + QString(separator) + QString(-exponent - 1, u'0') + whole + fraction;
}

QString FormatFixedDecimals(double x, std::int32_t decimals)
{
    // A negative count has no meaningful text; treat it as "no decimals".
    const qsizetype n = std::max<std::int32_t>(decimals, 0);
    QString text = FormatPlainNumber(x);
    const QChar separator = CurrentDecimalSeparator();
    const qsizetype sepPos = text.indexOf(separator);
    if (sepPos < 0)
        return text + separator + QString(n, u'0');
    text += QString(n, u'0');
    text.truncate(sepPos + 1 + n);
    return text;
}

std::int32_t DigitCount(double x)
{
    return static_cast<std::int32_t>(FormatGeneral(x).size());
}

}  // namespace kvizomat
