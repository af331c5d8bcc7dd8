// SPDX-License-Identifier: GPL-3.0-or-later
// The words the report prints and the class overview reads back from saved
// files. The writer and the reader both take them from here, so the two can
// never disagree. The page's spellings are fixed by the files pupils have
// already saved: plain letters, since the report's lines are matched word for
// word, and "Pravdobro" in one word.
#pragma once

#include <QString>
#include <QStringBuilder>
#include <QStringView>

#include <array>
#include <cstdint>

namespace kvizomat::words {

// The first line of every report.
inline constexpr QStringView kTitle = u"Osnovne racunske operacije z naravnimi stevili";

// The pupil's name stands this many millimetres below the title's baseline.
inline constexpr std::int32_t kNameBelowTitleMm = 7;

// The four sections, in sheet order: the heading the report prints, the same
// word as Slovenian writes it (for the overview's columns, tooltips and
// chart), and the criterion line under the heading. Only the criteria carry
// their own literal "0,5".
struct SectionWords {
    QStringView printed;
    QStringView written;
    QStringView criterion;
};
inline constexpr std::array<SectionWords, 4> kSections = {{
    {u"Sestevanje", u"Seštevanje", u"Kriterij: vsaka pravilna stevka 0,5 tocke."},
    {u"Odstevanje", u"Odštevanje", u"Kriterij: vsaka pravilna stevka 0,5 tocke."},
    {u"Mnozenje", u"Množenje",
     u"Kriterij: vsak pravilni delni izracun 0,5 tocke, rezultat 1 t (do tretjine napacih stevk 0.5t)."},
    {u"Deljenje", u"Deljenje", u"Kriterij: vsaka pravilna stevka kolicnika 1 tocka, pravilni ostanek 1 tocka."},
}};

// The summary line: "Pravilnih: 5   Napacnih: 3   Tock: 17,5 od 23,0 (76,08 %)",
// and beside it "Ocena: Dobro(3)"; its "od" is the verdicts' (check::verdict).
inline constexpr QStringView kCorrectLabel = u"Pravilnih:";
inline constexpr QStringView kWrongLabel = u"Napacnih:";
inline constexpr QStringView kPointsLabel = u"Tock:";
inline constexpr QStringView kGradeLabel = u"Ocena:";

// The time line: "Cas resevanja: 0:12:34   Datum: 14. 03. 26 ob 15:04:05".
inline constexpr QStringView kSolvingTimeLabel = u"Cas resevanja:";
inline constexpr QStringView kDateLabel = u"Datum:";
inline constexpr QStringView kAt = u"ob";

// The grading scale: "Kriterij ocenjevanja: Zadostno(2) od 10,3 t (45 %); ...",
// with the verdicts' "od" and "t".
inline constexpr QStringView kScaleLabel = u"Kriterij ocenjevanja:";

// Grades 1 to 5: the word the report prints, and the same word as Slovenian
// writes it, for the overview's window.
struct GradeWord {
    int grade;
    QStringView printed;
    QStringView written;
};
inline constexpr std::array<GradeWord, 5> kGradeWords = {{
    {1, u"Nezadostno", u"Nezadostno"},
    {2, u"Zadostno", u"Zadostno"},
    {3, u"Dobro", u"Dobro"},
    {4, u"Pravdobro", u"Prav dobro"},
    {5, u"Odlicno", u"Odlično"},
}};

// The grade as the report prints it: "Odlicno(5)". grade is 1 to 5.
inline QString PrintedGrade(int grade)
{
    return kGradeWords.at(static_cast<std::size_t>(grade - 1)).printed % u'(' % QString::number(grade) % u')';
}

}  // namespace kvizomat::words
