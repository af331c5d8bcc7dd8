// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the answer boxes as grading reads them: the first line of a box as
// a number, every line of a partial-product box, trimming.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

namespace kvizomat {

// Spaces and control characters (every character up to U+0020) go at both ends.
inline QStringView TrimSpacesAndControls(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// The text up to the first line break (LF, CR, or a Unicode line or paragraph
// separator, as a paste may bring).
QString FirstLine(const QString& text);

// Every line of the text; a CR LF pair is one break, and a break at the very
// end starts no further line.
QStringList Lines(const QString& text);

// What one answer box holds, as grading reads it and the report shows it.
// Grading reads the first line of the box only.
class Answer {
public:
    enum class Kind {
        Blank,       // nothing but spaces and control characters on that line
        Number,      // a whole number within the 32-bit range
        Unreadable,  // anything else; it earns nothing
    };

    Answer() = default;
    // A number the pupil typed.
    constexpr Answer(std::int32_t number) : kind_(Kind::Number), number_(number) {}
    static Answer Unreadable(QString typed);

    Kind kind() const { return kind_; }
    bool isNumber() const { return kind_ == Kind::Number; }
    // The number; only meaningful when isNumber().
    std::int32_t number() const { return number_; }
    // How the verdict line names the answer: "/" for a blank box, the number
    // in plain digits, or the line as typed, trimmed.
    QString shown() const;

    bool operator==(const Answer&) const = default;

private:
    Kind kind_ = Kind::Blank;
    std::int32_t number_ = 0;
    QString typed_;
};

// The digits of a number written in groups of three ("8 391", "257 649"):
// one to three digits, then groups of exactly three digits, one space before
// each group. Any other text comes back unchanged, so plain digits, "1 2 3"
// and everything that is no number at all keep their own spelling.
QString WithoutDigitGroups(QStringView text);

// The first line of an answer box. Spaces and control characters at both
// ends are ignored; then an optional "+" or "-" and plain decimal digits,
// ungrouped or in groups of three, make a number.
Answer ReadAnswer(const QString& box);

// The number ReadAnswer finds in the text, or 0 when it finds none.
std::int32_t ParseAnswer(const QString& text);

}  // namespace kvizomat
