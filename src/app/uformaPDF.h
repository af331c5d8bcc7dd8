// The main window: the name area, the exercise sheet and the button bar, with
// thin handlers that read the controls, call the core and show the results.
#pragma once

#include "UserDialogs.h"
#include "report/ReportFile.h"
#include "scoring/ScoreTally.h"
#include "sheet/AttemptClock.h"
#include "sheet/ExerciseSheet.h"
#include "sheet/RandomSource.h"
#include "ui_uformaPDF.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>

class QGroupBox;

namespace kvizomat {

// Where a group box's client area begins, relative to the box.
QPoint GroupBoxClientOrigin(const QGroupBox* box);

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // What the window reaches outside itself; tests replace each part.
    struct Services {
        UserDialogs* dialogs = nullptr;              // required
        const Clock* clock = nullptr;                // required
        std::unique_ptr<RandomSource> random;        // default: clock-seeded Mersenne twister
        DeviceWriter writer;                         // default: write the bytes as they are
    };

    explicit TForm1(Services services, QWidget* parent = nullptr);
    ~TForm1() override;

    // The controls, as stored in the form.
    const Ui::TForm1& controls() const { return ui; }
    const ScoreTally& scoreTally() const { return tally_; }

    void txtImePriimekKeyUp(int& key, Qt::KeyboardModifiers shift);
    void btnStartClick();
    void tmrTimer();
    void btnOKClickPDF();
    void btnIzhodClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void ApplyStoredLook();
    void ApplyExerciseAreaLook();
    static void ApplyStoredFontsAndColours(const QList<QWidget*>& widgets);
    void ShowExercises(const ExerciseSet& exercises);
    void PlaceDivisionSigns(QLabel* divisor, QLabel* equals, QWidget* quotient);
    void DescribeAnswerBoxes();
    void AddButtonShortcuts();

    Ui::TForm1 ui;
    Services services_;
    QString NamePlaceholder;
    std::int64_t SheetStartedAt = 0;  // monotonic milliseconds at the last valid Start
    LongTimeFormat timeFormat_;
    QTimer tmr;
    ScoreTally tally_;
    bool enterPressedInNameBox_ = false;
    bool exerciseAreaStyled_ = false;
};

}  // namespace kvizomat
