// Helpers of the scoring tests: a locale that is put back after every test,
// a recording page with a cursor and a tally to run a check against, and
// readable failure output for Qt strings.
#pragma once

#include "scoring/Checks.h"
#include "support/RecordingPage.h"

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace kvizomat::test {

// Switches the default locale for the lifetime of a test object, so that a
// failing test cannot leave the next one with the wrong separator.
class ScopedDefaultLocale {
public:
    explicit ScopedDefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedDefaultLocale() { QLocale::setDefault(saved_); }
    ScopedDefaultLocale(const ScopedDefaultLocale&) = delete;
    ScopedDefaultLocale& operator=(const ScopedDefaultLocale&) = delete;

private:
    QLocale saved_;
};

inline QLocale CommaLocale() { return QLocale(QLocale::Slovenian, QLocale::Slovenia); }
inline QLocale PointLocale() { return QLocale(QLocale::English, QLocale::UnitedStates); }

// Writes "_" for a space in expected lines, so that alignment can be counted.
inline QString Sp(const char* text) { return QString::fromUtf8(text).replace(u'_', u' '); }

inline constexpr std::int32_t kStartX = 20;
inline constexpr std::int32_t kStartY = 50;
inline constexpr std::int32_t kLineStep = 5;

// The state one check call works on. The tally starts away from zero, so a
// check that sets a field instead of adding to it is caught.
struct CheckBench {
    RecordingPage page;
    ReportCursor cursor{kStartX, kStartY, kLineStep, 120, 0, 0};
    ScoreTally tally{3, 2, 0, 4.5, 7};

    CheckTarget Target() { return {page, cursor, tally}; }

    std::vector<QString> Texts() const
    {
        std::vector<QString> out;
        for (const auto& t : page.texts())
            out.push_back(t.text);
        return out;
    }
};

// The tally change one check call made, from a CheckBench's starting tally.
struct TallyChange {
    double possible = 0;
    double earned = 0;
    std::int32_t correct = 0;
    std::int32_t wrong = 0;
};

inline TallyChange ChangeOf(const ScoreTally& after)
{
    const ScoreTally before = CheckBench{}.tally;
    return {after.PointsPossible - before.PointsPossible, after.PointsEarned - before.PointsEarned,
            after.CorrectCount - before.CorrectCount, after.WrongCount - before.WrongCount};
}

// Where a rule under a line of `characters` characters ends: the length is
// worked out in double and only the end point is rounded to float.
inline float RuleEnd(std::int32_t x, int characters)
{
    return static_cast<float>(x + characters * 2.7);
}

// The baselines a check writes its lines on, one line step apart.
inline std::vector<float> Baselines(std::size_t lineCount)
{
    std::vector<float> out;
    for (std::size_t i = 1; i <= lineCount; ++i)
        out.push_back(static_cast<float>(kStartY + kLineStep * static_cast<std::int32_t>(i)));
    return out;
}

inline std::vector<float> BaselinesOf(const RecordingPage& page)
{
    std::vector<float> out;
    for (const auto& t : page.texts()) {
        EXPECT_EQ(t.x, static_cast<float>(kStartX)) << t;
        out.push_back(t.y);
    }
    return out;
}

}  // namespace kvizomat::test
