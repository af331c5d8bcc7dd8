// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the name area, the exercise sheet and the button bar, with
// thin handlers that read the controls, call the core and show the results.
//
// One attempt:
//   btnStartClick  refuses an empty name or the prompt, tidies the name, draws
//                  an ExerciseSet, keeps it and shows its captions (CaptionsOf),
//                  and starts the clock; tmrTimer refreshes the clock label.
//   btnOKClickPDF  grades and saves: the set kept from Start and the texts of
//                  the answer boxes go to MakeGradedReport (report/ReportAssembly.h),
//                  which returns the PDF bytes; the save dialog names the file,
//                  WriteReportFile writes it, and the window closes.
//
// Names the form has always had, kept so that form, handlers and tests agree:
//   TForm1 is the window class; uformaPDF is the form (uformaPDF.ui) and its
//   files; Form1 is the form object's name.
//   Exercise controls are add|sub|mul|div + exercise 0|1 + field: 1 and 2 the
//   operands (mul01 shows both factors), 3 the answer; mul02 holds the partial
//   products, div03 and div04 the quotient and the remainder.
//   Handlers are named after their control and event (btnStartClick,
//   txtImePriimekKeyUp, tmrTimer, btnIzhodClick); btnOKClickPDF grades and
//   saves. ui, tmr, NamePlaceholder and SheetStartedAt keep their old names.
// Everything else follows the project's one naming scheme (README, "Where
// things live"): types and functions start with a capital, accessors and
// what Qt names are lower-case, private members end in "_".
//
// The forms hold geometry, names and texts; the colours and fonts are one
// table in StoredLook.cpp, applied to the window and its areas, whose controls
// inherit them. Positions inside a group box count from its client area
// (GroupBoxClientOrigin), as the form has always stored them.
//
// The exercise area's controls are a form of their own (ExerciseArea.ui),
// built into the window's empty groupBox in the first idle moment after the
// window is painted, or at Start if that comes first: the window appears
// without waiting for them. The same idle moment warms up what Start shows
// (WarmUps.h).
#pragma once

#include "SchoolSettings.h"
#include "UserDialogs.h"
#include "files/DurableWrite.h"
#include "scoring/ScoreTally.h"
#include "scoring/SheetGrading.h"
#include "sheet/AttemptClock.h"
#include "sheet/ExerciseSheet.h"
#include "sheet/RandomSource.h"
#include "ui_ExerciseArea.h"
#include "ui_uformaPDF.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace kvizomat {

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // What the window reaches outside itself; tests replace each part.
    struct Services {
        UserDialogs* dialogs = nullptr;         // required
        const Clock* clock = nullptr;           // required
        std::unique_ptr<RandomSource> random;   // default: clock-seeded Mersenne twister
        DeviceWriter writer;                    // default: write the bytes as they are
        SchoolSettings school;                  // default: none set
        bool schoolSettingsUnreadable = false;  // the school's file is there but cannot be read
        // Readies the school's folder for a report (PrepareDropFolder);
        // default: the real check, given a few seconds.
        std::function<DropFolderReady(const QString& setting, const QString& folder)> prepareDropFolder;
    };

    explicit TForm1(Services services, QWidget* parent = nullptr);
    ~TForm1() override;

    // The window's controls and the exercise area's.
    struct Controls : Ui::TForm1, Ui::ExerciseArea {};
    // The controls, as stored in the forms; asking for them builds the
    // exercise area if it is not there yet.
    const Controls& controls();
    // What shows one exercise and takes its answers; what an exercise does
    // not have is null. Fields in reading order.
    struct ExerciseControls {
        QLabel* first = nullptr;         // the first operand; a multiplication's two factors
        QLabel* sign = nullptr;          // a division's ":"; the others' signs are in `second`
        QLabel* second = nullptr;        // the second operand
        QLabel* equals = nullptr;        // a division's "=", moved behind the divisor at Start
        AnswerBox* partials = nullptr;   // a multiplication's partial products
        AnswerBox* result = nullptr;     // the sum, difference, product or quotient
        AnswerBox* remainder = nullptr;  // a division's remainder
    };
    // The exercise table: each exercise's controls, in sheet order. Showing,
    // speaking and grading the sheet all go through it. Asking for it builds
    // the exercise area too.
    const std::array<ExerciseControls, kExerciseCount>& exerciseControls();
    const ScoreTally& scoreTally() const { return tally_; }
    // The exercises drawn at the last Start, as the labels show them.
    const ExerciseSet& exercises() const { return exercises_; }

    void txtImePriimekKeyUp(int& key, Qt::KeyboardModifiers shift);
    void btnStartClick();
    void tmrTimer();
    void btnOKClickPDF();
    void btnIzhodClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FormCreate();
    void BuildExerciseArea();
    void PrepareExerciseArea();
    void ShowExercises();
    void PlaceDivisionSigns(QLabel* divisor, QLabel* equals, QWidget* quotient);
    void SpeakExercises(const ExerciseSet& set);
    std::array<ExerciseAnswer, kExerciseCount> TypedAnswers();
    void AddButtonShortcuts();

    Controls ui;
    std::array<ExerciseControls, kExerciseCount> exerciseControls_{};  // filled with the exercise area
    Services services_;
    QString NamePlaceholder;
    std::int64_t SheetStartedAt = 0;  // monotonic milliseconds at the last valid Start
    LongTimeFormat timeFormat_;
    QTimer tmr;
    ExerciseSet exercises_;
    ScoreTally tally_;
    // Where the pupil last confirmed a name in this run; the next dialog opens
    // there, also after that name was refused or could not be written.
    QString lastFolder_;
    bool enterPressedInNameBox_ = false;
    bool exerciseAreaBuilt_ = false;
    bool exerciseAreaReady_ = false;
};

}  // namespace kvizomat
