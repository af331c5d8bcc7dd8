// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClassFolder.h"

#include "DefaultLocale.h"
#include "ReportMaker.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace kvizomat::test {

namespace {

// Fills a folder with graded PDF reports whose name, class, answers, times and regional settings
// all follow from the running index, so the same count orders the same reports. Each turn sets the
// default locale, fills an order and hands it to MakeReport, which reads that locale. The name
// tables hold 25 entries apiece, a size the index arithmetic relies on.
const char* const kFirstNames[] = {"Ana",   "Žan",  "Špela", "Črt",  "Luka",   "Zala", "Nik", "Eva",  "Tjaša",
                                   "Matic", "Neža", "Jaka",  "Lara", "Gašper", "Maša", "Tim", "Ajda", "Miha",
                                   "Klara", "Rok",  "Živa",  "Jure", "Brina",  "Vid",  "Urša"};
const char* const kSurnames[] = {"Novak",   "Horvat",    "Kovačič", "Krajnc", "Zupančič", "Potočnik", "Kovač",
                                 "Mlakar",  "Kos",       "Vidmar",  "Golob",  "Turk",     "Božič",    "Kralj",
                                 "Korošec", "Zupan",     "Bizjak",  "Hribar", "Kotnik",   "Rozman",   "Kavčič",
                                 "Žagar",   "Šušteršič", "Petek",   "Čeh"};

}  // namespace

bool WriteClassFolder(const QString& folder, int count)
{
    // Puts the caller's default locale back on return, and also when MakeReport throws.
    const ScopedDefaultLocale restore;
    const QLocale locales[] = {QLocale(QStringLiteral("sl_SI")), QLocale(QStringLiteral("de_DE")),
                               QLocale(QStringLiteral("en_US"))};
    const Answers answers[] = {Answers::AllRight,  Answers::Mixed, Answers::Slips,   Answers::Slips,
                               Answers::HalfRight, Answers::Mixed, Answers::AllWrong};
    bool ok = QDir().mkpath(folder + QStringLiteral("/5.b"));
    for (int i = 0; i < count && ok; ++i) {
        QLocale::setDefault(locales[i % 3]);
        ReportOrder order;
        const int n = i % 25;
        // Steps of 7, which shares no factor with 25, give each block of 25 pupils distinct
        // surnames, and i / 25 shifts the pairing: Žan is Mlakar at i = 1 and Kos at i = 26.
        order.name = QString::fromUtf8(kFirstNames[n]) + u' ' + QString::fromUtf8(kSurnames[(n * 7 + i / 25) % 25])
                     + (i % 2 ? QStringLiteral(" 5.b") : QStringLiteral(" 5.a"));
        order.seed = static_cast<std::uint32_t>(i + 1);
        order.answers = answers[(i * 3) % 7];
        order.solvingTime =
            QStringLiteral("0:%1:%2").arg(8 + i % 17, 2, 10, QLatin1Char('0')).arg(i * 7 % 60, 2, 10, QLatin1Char('0'));
        order.now = QDateTime(QDate(2026, 3, 9 + i % 5), QTime(8 + i % 6, i * 13 % 60, i * 29 % 60));
        const QString name = (i % 2 ? QStringLiteral("5.b/") : QString()) + order.name + QStringLiteral(".pdf");
        QFile file(QDir(folder).filePath(name));
        // NewOnly refuses an existing file, so a second run into the same folder stops at its
        // first report and returns false.
        ok = file.open(QIODevice::NewOnly) && file.write(MakeReport(order).pdf) > 0;
    }
    return ok;
}

}  // namespace kvizomat::test
