// SPDX-License-Identifier: GPL-3.0-or-later
// Whole report files for a few fixed sheets, compared byte for byte with the
// files kept in tests/report/golden. Any change to what the report shows,
// where it shows it or how the file is written fails here first.
//
// After an intended change to the report, rewrite the stored files with
//   KVIZOMAT_UPDATE_GOLDEN=1 ctest -R report_golden
// and look at every changed page (pdftoppm) before committing them.
#include "report/ReportAssembly.h"
#include "support/BoxOrder.h"
#include "support/DefaultLocale.h"
#include "support/FixedExercises.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTimeZone>

namespace kvizomat {
namespace {

// The twelve answer boxes in the order the pupil meets them (BoxesInOrder).
using Answers = std::array<const char*, test::kAnswerBoxCount>;

struct GoldenCase {
    const char* file;
    QLocale locale;
    Answers answers;
    ExerciseSet exercises = test::FixedExercises();
    GradingScale scale = GradingScale{};
};

// Three-digit second multiplier and a two-step second division: the page
// has room for two more lines.
ExerciseSet ShorterSheet()
{
    ExerciseSet e = test::FixedExercises();
    e.mul1 = {12345, 678};
    e.div1 = {10500, 250};
    return e;
}

SheetSnapshot Sheet(const Answers& a, const ExerciseSet& exercises)
{
    SheetSnapshot s;
    s.exercises = exercises;
    const auto boxes = test::BoxesInOrder(s.answers);
    for (std::size_t i = 0; i < test::kAnswerBoxCount; ++i)
        *boxes[i] = QString::fromUtf8(a[i]);
    s.pupilName = QString::fromUtf8("Žan Čebašek 5.a");
    s.solvingTime = QStringLiteral("0:12:34");
    return s;
}

const QLocale kComma = test::CommaLocale();
const QLocale kPoint = test::PointLocale();

const GoldenCase kCases[] = {
    {"all-right-comma.pdf",
     kComma,
     {"4956", "188888", "4525", "688000", "690\n0\n2415", "71415", "74070\n86415\n98760\n111105", "83810205", "41",
      "13", "100", "45"}},
    {"partly-right-comma.pdf",
     kComma,
     {"4956", "", "4535\nsecond line is never read", "688000", "\n690\n  0 \n\n2415\n", "71415", "\n\n\n", "83810305",
      "42", "13", "0100", "45"}},
    {"partly-right-point.pdf",
     kPoint,
     {"4956", "188878", "4525", "688", "690\r\n2415", "71400", "86415\n74070", "8381", "40", "13", "101", "44"}},
    {"empty-point.pdf", kPoint, {"", "", "", "", "", "", "", "", "", "", "", ""}},
    {"odd-input-comma.pdf",
     kComma,
     {"  +4956", "-188888", "4,525", "0x1F", "٤٢\n  690  ", "9999999999999", "\t\r\n", "83810205\r\nmore", "041", "013",
      "+100", " 45\t"}},
    // Every line fits its column: the file is the one the report has always
    // written for these answers.
    {"no-break-comma.pdf",
     kComma,
     {"4956", "188878", "4525", "688000", "690\n0\n2415", "71415", "74070\n86415\n98760\n111105", "83810205", "4", "13",
      "100", "45"}},
    // Long lines where the page has room: up to three lines each.
    {"long-lines-comma.pdf",
     kComma,
     {"4956",
      "Ne znam, ker nisem imela casa: mama me je klicala na kosilo in potem sem "
      "pozabila, kje sem ostala.",
      "4 525", "688 000", "690\n0\n2415\n71415\n690\n0\n2415", "71 415", "74 070\n86 415\n98 760", "8 369 910", "4",
      "13", "42", ""},
     ShorterSheet()},
    // Long lines on the tallest sheet: no room below, so each keeps to one
    // line that ends in "...".
    {"long-lines-point.pdf",
     kPoint,
     {"Ne vem.", "188888", "4525: tega ne znam, ker se nismo ucili", "688000",
      "690 0 2415 690 0 2415 690 0 2415 690 0 2415", "71415", "", "83810205", "41", "13", "100", "45"}},
    // A school's own scale with a one-decimal limit: the grade and the scale
    // line follow it.
    {"school-scale-comma.pdf",
     kComma,
     {"4956", "", "4535\nsecond line is never read", "688000", "\n690\n  0 \n\n2415\n", "71415", "\n\n\n", "83810305",
      "42", "13", "0100", "45"},
     test::FixedExercises(),
     GradingScale{{455, 600, 780, 910}}},
};

// The file name says it all; the default would dump the bytes.
void PrintTo(const GoldenCase& c, std::ostream* os)
{
    *os << c.file;
}

class GoldenReport : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenReport, FileEqualsTheStoredOne)
{
    const GoldenCase& c = GetParam();
    const test::ScopedDefaultLocale locale(c.locale);
    const QDateTime now(QDate(2026, 12, 17), QTime(10, 11, 12), QTimeZone(3600));
    const GradingRun run = MakeGradedReport(Sheet(c.answers, c.exercises), QStringLiteral("Kvizomat"), now, c.scale);
    ASSERT_TRUE(run.pdf) << run.error.toStdString();

    const QString path = QStringLiteral(KVIZOMAT_GOLDEN_DIR "/") + QString::fromUtf8(c.file);
    if (qEnvironmentVariableIsSet("KVIZOMAT_UPDATE_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(*run.pdf), run.pdf->size());
        return;
    }
    QFile stored(path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray expected = stored.readAll();
    // The first differing byte says more than two dumps of a whole file.
    qsizetype at = 0;
    while (at < expected.size() && at < run.pdf->size() && expected[at] == (*run.pdf)[at])
        ++at;
    EXPECT_TRUE(*run.pdf == expected) << c.file << " differs from byte " << at << ": "
                                      << run.pdf->mid(std::max<qsizetype>(0, at - 40), 120).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sheets, GoldenReport, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& row) {
                             std::string name = row.param.file;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace kvizomat
