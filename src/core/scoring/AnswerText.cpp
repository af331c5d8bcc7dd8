// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the answer boxes.
#include "scoring/AnswerText.h"

#include "scoring/CheckText.h"

#include <limits>
#include <utility>

namespace kvizomat {

namespace {

// The line breaks a pasted or typed text may carry.
bool IsLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Only the ASCII digits: other scripts' digits are no answer here.
bool IsPlainDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

}  // namespace

QString FirstLine(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (IsLineBreak(text[i]))
            return text.left(i);
    return text;
}

QStringList Lines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsLineBreak(text[i]))
            continue;
        lines.append(text.mid(start, i - start));
        // A CR LF pair is one break.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

Answer Answer::Unreadable(QString typed)
{
    Answer answer;
    answer.kind_ = Kind::Unreadable;
    answer.typed_ = std::move(typed);
    return answer;
}

QString Answer::shown() const
{
    switch (kind_) {
    case Kind::Number:
        return QString::number(number_);
    case Kind::Unreadable:
        return typed_;
    case Kind::Blank:
        break;
    }
    static const QString blank = check::verdict::kBlank.toString();
    return blank;
}

QString WithoutDigitGroups(QStringView text)
{
    // Groups are counted from the right: every space must have exactly three
    // digits after it, and the first group one to three.
    qsizetype digitsInGroup = 0;
    bool grouped = false;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (IsPlainDigit(c)) {
            ++digitsInGroup;
            continue;
        }
        if (c != u' ' || digitsInGroup != 3 || i == 0)
            return text.toString();
        grouped = true;
        digitsInGroup = 0;
    }
    if (!grouped || digitsInGroup == 0 || digitsInGroup > 3)
        return text.toString();
    QString digits = text.toString();
    digits.remove(u' ');
    return digits;
}

Answer ReadAnswer(const QString& box)
{
    const QString firstLine = FirstLine(box);
    const QStringView line = TrimSpacesAndControls(firstLine);
    if (line.isEmpty())
        return {};

    qsizetype i = 0;
    bool negative = false;
    if (line[0] == u'+' || line[0] == u'-') {
        negative = line[0] == u'-';
        ++i;
    }
    const QString digits = WithoutDigitGroups(line.mid(i));
    if (digits.isEmpty())
        return Answer::Unreadable(line.toString());
    // Plain decimal digits only: no base prefixes, and a value beyond the
    // 32-bit range is no answer rather than a wrapped one.
    std::int64_t value = 0;
    const std::int64_t limit = negative ? -std::int64_t(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    for (const QChar c : digits) {
        if (!IsPlainDigit(c))
            return Answer::Unreadable(line.toString());
        value = value * 10 + (c.unicode() - u'0');
        if (value > limit)
            return Answer::Unreadable(line.toString());
    }
    return Answer(static_cast<std::int32_t>(negative ? -value : value));
}

std::int32_t ParseAnswer(const QString& text)
{
    const Answer answer = ReadAnswer(text);
    return answer.isNumber() ? answer.number() : 0;
}

}  // namespace kvizomat
