// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's handlers: start-up, the Enter path, Start, the clock tick,
// grading and saving, Exit.
#include "uformaPDF.h"

#include "StoredLook.h"
#include "WarmUps.h"
#include "report/ReportAssembly.h"
#include "report/SaveFolder.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QShortcut>

#include <algorithm>

namespace kvizomat {

namespace {

const QString kRefusal = QStringLiteral("Vnesi ime, priimek in razred!");
const QString kFileExists =
    QStringLiteral("Datoteka s tem imenom že obstaja! Prosim, določite drugo ime.");

// Emptying a box rebuilds its document even when there is nothing in it; on
// the first sheet every box is already empty.
void EmptyBox(QPlainTextEdit* box)
{
    if (!box->document()->isEmpty())
        box->clear();
}

// For a screen reader the window is a window (a plain widget would be a
// filler, and Orca finds neither its title nor its status bar), and the clock
// is its status bar: read when the pupil asks for it (Orca's status bar
// command), never as one of the exercises' labels. The clock's name is the
// time it shows, empty until Start.
//
// The status bar is always there for a screen reader, also while the clock is
// hidden before Start: a screen reader keeps the visibility it first read and
// hears of the clock appearing only as "showing", so a clock first seen hidden
// would stay invisible to it for the rest of the run.
class ClockAccessible final : public QAccessibleWidget {
public:
    explicit ClockAccessible(QLabel* clock) : QAccessibleWidget(clock, QAccessible::StatusBar) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return widget()->isVisible() ? static_cast<const QLabel*>(widget())->text() : QString();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = false;
        s.offscreen = false;
        return s;
    }
};

QAccessibleInterface* WindowAccessibleFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (qobject_cast<TForm1*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Window);
    auto* label = qobject_cast<QLabel*>(widget);
    if (label && label->objectName() == u"lblTime" && qobject_cast<TForm1*>(label->window()))
        return new ClockAccessible(label);
    return nullptr;
}

}  // namespace

TForm1::TForm1(Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services))
{
    // Before the form's accessible names make anyone ask for an interface.
    static const bool accessibleFactoryInstalled = [] {
        QAccessible::installFactory(WindowAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleFactoryInstalled);
    ui.Ui::TForm1::setupUi(this);
    FormCreate();
    AddButtonShortcuts();
}

// The Grade and Exit buttons stay out of the Tab chain, so the keyboard reaches
// them through shortcuts that leave their texts alone (no "&" mnemonic). A
// shortcut does only what a click could: nothing while its button is hidden or
// disabled.
void TForm1::AddButtonShortcuts()
{
    const std::pair<QPushButton*, QKeySequence> shortcuts[] = {
        {ui.btnOK, QKeySequence(Qt::ALT | Qt::Key_Z)},
        {ui.btnIzhod, QKeySequence(Qt::ALT | Qt::Key_I)},
    };
    for (const auto& [button, keys] : shortcuts) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, button, [button = button] {
            if (button->isVisible() && button->isEnabled())
                button->click();
        });
    }
}

TForm1::~TForm1() = default;

// The colours and fonts are StoredLook's, not the form's. The exercise area
// is not built yet: its controls get their fonts when it is (after the first
// paint, or at Start at the latest), so the start-up pays neither for building
// them nor for their fonts and text layout; its colours they inherit from the
// area. The area's own caption gets its look here: its font decides where the
// area's client area begins, and with it every stored position inside.
void TForm1::FormCreate()
{
    QList<QWidget*> widgets = findChildren<QWidget*>();
    widgets.prepend(this);
    ApplyStoredLook(widgets);
    PlaceInClientAreas(this);
    if (!services_.random)
        services_.random = std::make_unique<MersenneRandom>();
    if (!services_.prepareDropFolder)
        services_.prepareDropFolder = [](const QString& setting, const QString& folder) {
            return CheckWithin([setting, folder] { return PrepareDropFolder(setting, folder); },
                               std::chrono::seconds(5), folder);
        };
    // The stored width is replaced by the exercise area's right edge plus a margin.
    setFixedSize(ui.groupBox->x() + ui.groupBox->width() + 20, height());
    NamePlaceholder = QStringLiteral("vnesi !!!");
    ui.txtImePriimek->setText(NamePlaceholder);
    // The prompt is selected, so that the pupil's first key replaces it. (A
    // line edit selects its text by itself when Tab brings the focus to it.)
    ui.txtImePriimek->selectAll();
    // Enter (either one) presses a focused button, as Space does.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(true);
    timeFormat_ = LongTimeFormat::FromLocale(QLocale());

    ui.txtImePriimek->installEventFilter(this);
    connect(ui.btnStart, &QPushButton::clicked, this, &TForm1::btnStartClick);
    connect(ui.btnOK, &QPushButton::clicked, this, &TForm1::btnOKClickPDF);
    connect(ui.btnIzhod, &QPushButton::clicked, this, &TForm1::btnIzhodClick);
    connect(&tmr, &QTimer::timeout, this, &TForm1::tmrTimer);
    tmr.setInterval(1000);
}

const TForm1::Controls& TForm1::controls()
{
    BuildExerciseArea();
    return ui;
}

std::array<QPlainTextEdit*, kAnswerBoxCount> TForm1::answerBoxes()
{
    BuildExerciseArea();
    return {ui.add03, ui.add13, ui.sub03, ui.sub13, ui.mul02, ui.mul03,
            ui.mul12, ui.mul13, ui.div03, ui.div04, ui.div13, ui.div14};
}

// The area's controls are built hidden, as the area is until Start.
void TForm1::BuildExerciseArea()
{
    if (exerciseAreaBuilt_)
        return;
    exerciseAreaBuilt_ = true;
    ui.Ui::ExerciseArea::setupUi(ui.groupBox);
    PlaceInClientArea(ui.groupBox);
    ui.mul02->clear();
    ui.mul12->clear();
    // A four-digit multiplier's four partial products all show at once.
    ui.mul02->setVisibleLines(4);
    ui.mul12->setVisibleLines(4);
    // The division signs are heard as the words the exercises are spoken in.
    for (QLabel* sign : {ui.Label13, ui.Label19})
        sign->setAccessibleName(SpokenSigns().divided);
}

// Once the window has been painted, the hidden exercise area is made ready
// in the next idle moment, while the pupil reads the prompt and types the
// name: neither the window's first appearance nor Start waits for it.
void TForm1::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!exerciseAreaReady_)
        QTimer::singleShot(0, this, &TForm1::PrepareExerciseArea);
}

// The exercise area, its stored look, then the warm-ups for what Start shows.
void TForm1::PrepareExerciseArea()
{
    if (exerciseAreaReady_)
        return;
    exerciseAreaReady_ = true;
    BuildExerciseArea();
    ApplyStoredLook(ui.groupBox->findChildren<QWidget*>());
    // The static words size themselves to their text, keeping their left edge.
    for (QLabel* word : {ui.Label11, ui.Label17})
        word->resize(std::max(word->width(), word->sizeHint().width()), word->height());
    WarmUpForStart(ui.groupBox, ui.lblTime, ui.btnOK);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui.txtImePriimek &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const bool isEnter = keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter;
        if (event->type() == QEvent::KeyPress) {
            if (isEnter && !keyEvent->isAutoRepeat())
                enterPressedInNameBox_ = true;
            return false;
        }
        if (keyEvent->isAutoRepeat())
            return false;
        // Only a release whose press reached the name box counts: the Enter that
        // closes the refusal message is released here and must not start again.
        // Other keys let go while Enter is held (a fast typist's last letter,
        // Shift) leave the pressed Enter as it is.
        int key = keyEvent->key();
        if (isEnter) {
            if (enterPressedInNameBox_)
                key = 13;
            enterPressedInNameBox_ = false;
        }
        txtImePriimekKeyUp(key, keyEvent->modifiers());
        return key == 0;
    }
    // An Enter held while the focus leaves is not the name box's any more.
    if (watched == ui.txtImePriimek && event->type() == QEvent::FocusOut)
        enterPressedInNameBox_ = false;
    return QWidget::eventFilter(watched, event);
}

void TForm1::txtImePriimekKeyUp(int& key, Qt::KeyboardModifiers)
{
    if (key != 13)
        return;
    key = 0;
    ui.txtImePriimek->setEnabled(false);
    btnStartClick();
}

void TForm1::btnStartClick()
{
    const QString name = ui.txtImePriimek->text();
    if (name.isEmpty() || name == NamePlaceholder) {
        services_.dialogs->ShowMessage(kRefusal);
        ui.txtImePriimek->setEnabled(true);
        ui.txtImePriimek->setFocus();
        ui.txtImePriimek->selectAll();
        return;
    }
    ui.txtImePriimek->setText(CapitalizeName(name));
    ui.lblTime->show();
    ui.btnStart->hide();
    PrepareExerciseArea();
    ui.groupBox->show();
    ui.btnOK->show();

    SheetStartedAt = services_.clock->MonotonicMs();
    tmr.start();
    tmrTimer();

    exercises_ = DrawExerciseSet(*services_.random);
    ShowExercises();
    ui.add03->setFocus();
}

void TForm1::ShowExercises()
{
    // Exercises in sheet order: 0 and 1 the additions, 2 and 3 the
    // subtractions, 4 and 5 the multiplications, 6 and 7 the divisions.
    const ExerciseCaptions ex = CaptionsOf(exercises_);
    ui.add01->setText(ex[0].first);
    ui.add02->setText(ex[0].second);
    EmptyBox(ui.add03);
    ui.add11->setText(ex[1].first);
    ui.add12->setText(ex[1].second);
    EmptyBox(ui.add13);
    ui.sub01->setText(ex[2].first);
    ui.sub02->setText(ex[2].second);
    EmptyBox(ui.sub03);
    ui.sub11->setText(ex[3].first);
    ui.sub12->setText(ex[3].second);
    EmptyBox(ui.sub13);
    // One empty line per digit of the multiplier.
    ui.mul01->setText(ex[4].first);
    ui.mul02->setPlainText(QString(PartialProductCount(exercises_.mul0) - 1, u'\n'));
    EmptyBox(ui.mul03);
    ui.mul11->setText(ex[5].first);
    ui.mul12->setPlainText(QString(PartialProductCount(exercises_.mul1) - 1, u'\n'));
    EmptyBox(ui.mul13);
    ui.div01->setText(ex[6].first);
    ui.div02->setText(ex[6].second);
    EmptyBox(ui.div03);
    EmptyBox(ui.div04);
    PlaceDivisionSigns(ui.div02, ui.divEqu0, ui.div03);
    ui.div11->setText(ex[7].first);
    ui.div12->setText(ex[7].second);
    EmptyBox(ui.div13);
    EmptyBox(ui.div14);
    PlaceDivisionSigns(ui.div12, ui.divEqu1, ui.div13);
    SpeakExercises(exercises_);
}

// A screen reader hears each operand label by its name, and each answer box
// by its own name and then its description, the exercise it answers. Both say
// the exercise in words a Slovenian voice reads right ("483 krat 502", "750
// deljeno z 95"); the labels keep showing the signs.
void TForm1::SpeakExercises(const ExerciseSet& set)
{
    const ExerciseCaptions ex = CaptionsOf(set, SpokenSigns());
    const std::pair<QLabel*, QString> labels[] = {
        {ui.add01, ex[0].first}, {ui.add02, ex[0].second}, {ui.add11, ex[1].first}, {ui.add12, ex[1].second},
        {ui.sub01, ex[2].first}, {ui.sub02, ex[2].second}, {ui.sub11, ex[3].first}, {ui.sub12, ex[3].second},
        {ui.mul01, ex[4].first}, {ui.mul11, ex[5].first},
        {ui.div01, ex[6].first}, {ui.div02, ex[6].second}, {ui.div11, ex[7].first}, {ui.div12, ex[7].second},
    };
    for (const auto& [label, spoken] : labels)
        label->setAccessibleName(spoken);

    const QString space = QStringLiteral(" ");
    const QString divided = space + SpokenSigns().divided + space;
    struct Described {
        QString exercise;
        QWidget* boxes[2];  // the second may be absent
    };
    const Described exercises[] = {
        {ex[0].first + space + ex[0].second, {ui.add03, nullptr}},
        {ex[1].first + space + ex[1].second, {ui.add13, nullptr}},
        {ex[2].first + space + ex[2].second, {ui.sub03, nullptr}},
        {ex[3].first + space + ex[3].second, {ui.sub13, nullptr}},
        {ex[4].first, {ui.mul02, ui.mul03}},
        {ex[5].first, {ui.mul12, ui.mul13}},
        {ex[6].first + divided + ex[6].second, {ui.div03, ui.div04}},
        {ex[7].first + divided + ex[7].second, {ui.div13, ui.div14}},
    };
    for (const Described& d : exercises)
        for (QWidget* box : d.boxes)
            if (box)
                box->setAccessibleDescription(d.exercise);
}

void TForm1::PlaceDivisionSigns(QLabel* divisor, QLabel* equals, QWidget* quotient)
{
    equals->move(divisor->x() + divisor->width() + 10, equals->y());
    quotient->move(equals->x() + equals->width() + 10, quotient->y());
}

void TForm1::tmrTimer()
{
    // The label keeps its left edge and sizes itself to its text.
    ui.lblTime->setText(FormatElapsed(services_.clock->MonotonicMs() - SheetStartedAt, timeFormat_));
    ui.lblTime->resize(ui.lblTime->sizeHint().width(), ui.lblTime->height());
}

void TForm1::btnOKClickPDF()
{
    SheetSnapshot sheet;
    sheet.exercises = exercises_;
    // Graded before any Start, the boxes are built and empty.
    const auto boxes = answerBoxes();
    const auto texts = AnswerBoxes(sheet.answers);
    for (std::size_t i = 0; i < kAnswerBoxCount; ++i)
        *texts[i] = boxes[i]->toPlainText();
    sheet.pupilName = ui.txtImePriimek->text();
    sheet.solvingTime = ui.lblTime->text();

    GradingRun run = GradeSheet(sheet, QApplication::applicationName(),
                                services_.clock->LocalNow(), services_.school.scale);
    tally_ = run.tally;
    if (!run.pdf) {
        services_.dialogs->ShowMessage(run.error);
        return;
    }

    const SaveFolder folder = ChooseSaveFolder(services_.school.folder, services_.school.onlyThere,
                                               ui.txtImePriimek->text(), lastFolder_,
                                               services_.prepareDropFolder);
    if (!folder.problem.isEmpty())
        services_.dialogs->ShowMessage(folder.problem);
    const std::optional<QString> path = services_.dialogs->AskSaveFileName(
        {folder.path, ProposedFileName(ui.txtImePriimek->text()), QStringLiteral("Datoteka PDF|*.pdf"),
         folder.onlyThere});
    if (!path)
        return;
    lastFolder_ = QFileInfo(*path).absolutePath();
    if (ReportFileExists(*path)) {
        services_.dialogs->ShowMessage(kFileExists);
        return;
    }
    // Only a complete file on disk ends the program; otherwise the sheet stays
    // with every answer, so the pupil can save elsewhere.
    const WriteResult written = WriteReportFile(*path, *run.pdf, services_.writer);
    if (!written.ok) {
        services_.dialogs->ShowMessage(written.errorText);
        return;
    }
    btnIzhodClick();
}

void TForm1::btnIzhodClick()
{
    close();
}

}  // namespace kvizomat
