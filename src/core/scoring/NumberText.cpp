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
    char digits[kSignificantDigits];  // without trailing zeros, never empty
    int count = 0;
    int exponent = 0;  // of the first digit
};

// Rounds |x| to 15 significant digits. std::to_chars is locale-independent,
// unlike printf, whose point follows setlocale() (which Qt calls at start-up).
DecimalDigits ToDecimalDigits(double x)
{
    char buffer[64];
    const char* const end = std::to_chars(std::begin(buffer), std::end(buffer), x, std::chars_format::scientific,
                                          kSignificantDigits - 1)
                                .ptr;  // "-d.dddde+XX"
    DecimalDigits out;
    const char* c = buffer;
    if (*c == '-') {
        out.negative = true;
        ++c;
    }
    for (; *c != 'e'; ++c)
        if (*c != '.')
            out.digits[out.count++] = *c;
    ++c;
    if (*c == '+')
        ++c;
    std::from_chars(c, end, out.exponent);
    while (out.count > 1 && out.digits[out.count - 1] == '0')
        --out.count;
    return out;
}

// Builds a short text in place and hands it over as one QString.
class ShortText {
public:
    void Add(QChar c) { chars_[size_++] = c; }
    void Add(char c) { chars_[size_++] = QLatin1Char(c); }
    void Add(const char* from, int count)
    {
        for (int i = 0; i < count; ++i)
            Add(from[i]);
    }
    void AddZeros(int count) { Add(kZeros, count); }
    QString Take() const { return QString(chars_, size_); }

private:
    static constexpr char kZeros[] = "0000000000000000000";
    // Sign, at most 15 digits, separator, up to 18 zeros or "E-324".
    QChar chars_[48];
    qsizetype size_ = 0;
};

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
    ShortText out;
    if (d.negative)
        out.Add('-');
    if (d.exponent < kSmallestPlainExponent || d.exponent > kLargestPlainExponent) {
        out.Add(d.digits[0]);
        if (d.count > 1) {
            out.Add(separator);
            out.Add(d.digits + 1, d.count - 1);
        }
        char exponent[8];
        out.Add('E');
        out.Add(exponent,
                static_cast<int>(std::to_chars(std::begin(exponent), std::end(exponent), d.exponent).ptr - exponent));
    } else if (d.exponent < 0) {
        out.Add('0');
        out.Add(separator);
        out.AddZeros(-d.exponent - 1);
        out.Add(d.digits, d.count);
    } else {
        const int wholeDigits = d.exponent + 1;
        if (d.count <= wholeDigits) {
            out.Add(d.digits, d.count);
            out.AddZeros(wholeDigits - d.count);
        } else {
            out.Add(d.digits, wholeDigits);
            out.Add(separator);
            out.Add(d.digits + wholeDigits, d.count - wholeDigits);
        }
    }
    return out.Take();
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
    qsizetype sepPos = text.indexOf(separator);
    if (sepPos < 0) {
        sepPos = text.size();
        text.append(separator);
    }
    // Pads with zeros or cuts off what lies beyond the last decimal.
    text.resize(sepPos + 1 + n, u'0');
    return text;
}

std::int32_t DigitCount(double x)
{
    // The length of the whole-number text, counted without writing it.
    if (std::fabs(x) < 1e15 && x == std::trunc(x)) {
        auto n = static_cast<std::int64_t>(x);
        std::int32_t count = n < 0 ? 2 : 1;
        for (n = n < 0 ? -n : n; n >= 10; n /= 10)
            ++count;
        return count;
    }
    return static_cast<std::int32_t>(FormatGeneral(x).size());
}

}  // namespace kvizomat
