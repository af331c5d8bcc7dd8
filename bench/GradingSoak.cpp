// SPDX-License-Identifier: GPL-3.0-or-later
// A grading soak: the real window, offscreen, with a filled sheet, its grade
// button pressed a thousand times as a pupil would press it, the save dialog
// cancelled each time. Resident memory after the first press and after the
// last tells whether a run leaves anything behind.
#include "ReportMaker.h"
#include "UserDialogs.h"
#include "uformaPDF.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace kvizomat::bench {

namespace {

// Answers every save dialog with a cancel and keeps messages off the screen.
class CancellingDialogs final : public UserDialogs {
public:
    void ShowMessage(const QString& text) override { lastMessage = text; }
    std::optional<QString> AskSaveFileName(const SaveQuestion&) override
    {
        ++saveDialogs;
        return std::nullopt;
    }
    QString lastMessage;
    int saveDialogs = 0;
};

// Current resident set in KiB, from the kernel's own account.
long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The answers of the benchmarks' sheet (a slip or two) typed into the boxes.
void FillAnswers(TForm1& form)
{
    test::ReportOrder order;
    order.answers = test::Answers::Mixed;
    const SheetSnapshot s = test::AnsweredSheet(form.exercises(), order);
    for (std::size_t i = 0; i < kExerciseCount; ++i) {
        const TForm1::ExerciseControls& exercise = form.exerciseControls()[i];
        exercise.result->setPlainText(s.answers[i].result);
        if (exercise.partials)
            exercise.partials->setPlainText(s.answers[i].partials);
        if (exercise.remainder)
            exercise.remainder->setPlainText(s.answers[i].remainder);
    }
}

}  // namespace

int RunSoak(int runs)
{
    SystemClock clock;
    CancellingDialogs dialogs;
    TForm1::Services services;
    services.dialogs = &dialogs;
    services.clock = &clock;
    services.random = std::make_unique<MersenneRandom>(20261217u);
    TForm1 form(std::move(services));
    form.show();
    QCoreApplication::processEvents();

    const TForm1::Controls& ui = form.controls();
    ui.txtImePriimek->setText(QString::fromUtf8("Žan Čebašek 5.a"));
    ui.btnStart->click();
    FillAnswers(form);
    QCoreApplication::processEvents();

    ui.btnOK->click();
    QCoreApplication::processEvents();
    const long first = ResidentKiB();
    for (int i = 1; i < runs; ++i) {
        ui.btnOK->click();
        QCoreApplication::processEvents();
    }
    const long last = ResidentKiB();

    if (dialogs.saveDialogs != runs) {
        std::fprintf(stderr, "soak: %d of %d presses reached the save dialog (%s)\n", dialogs.saveDialogs, runs,
                     qPrintable(dialogs.lastMessage));
        return 1;
    }
    std::printf("SUMMARY soak_runs=%d rss_first_kib=%ld rss_last_kib=%ld growth_kib=%ld target<=1024\n", runs, first,
                last, last - first);
    return 0;
}

}  // namespace kvizomat::bench

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Slovenian, QLocale::Slovenia));
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 1000;
    return kvizomat::bench::RunSoak(runs > 0 ? runs : 1000);
}
