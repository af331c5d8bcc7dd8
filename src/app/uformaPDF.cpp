// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's handlers: start-up, the Enter path, Start, the clock tick,
// grading and saving, Exit.
#include "uformaPDF.h"

#include "StoredLook.h"
#include "WarmUps.h"
#include "report/ReportAssembly.h"
#include "files/FileNames.h"
#include "files/SaveFolder.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QShortcut>

#include <algorithm>

namespace kvizomat {

namespace {

const QString kRefusal = QStringLiteral("Vnesi ime, priimek in razred!");
const QString kFileExists = QStringLiteral("Datoteka s tem imenom že obstaja! Prosim, določite drugo ime.");

// The key code txtImePriimekKeyUp starts on: Enter, either one, pressed in
// the name box. Set to 0, the key goes no further.
constexpr int kEnterKeyCode = 13;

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

// True when the folder is the school's drop folder the setting names or
// one inside it.
bool IsWithin(const QString& folder, const QString& setting)
{
    if (setting.isEmpty())
        return false;
    const QString root = DropFolderRoot(setting);
    return folder == root || folder.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

// The first of "Ana Novak 5.a (2).pdf", "(3)", ... that nothing in the
// folder holds; empty when a thousand are taken.
QString NextFreeFileName(const ReportFolder& folder, const QString& taken)
{
    QString name = taken;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        name = NextNumberedFileName(name);
        if (folder.Entry(name) == FolderEntry::None)
            return name;
    }
    return {};
}

}  // namespace

TForm1::TForm1(Services services, QWidget* parent) : QWidget(parent), services_(std::move(services))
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
            return PrepareDropFolderWithin(setting, folder, std::chrono::seconds(5));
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
    // Graded on the default scale and saving wherever, the pupil would never
    // know the school's settings were missed: said once, over the window.
    if (services_.schoolSettingsUnreadable)
        QTimer::singleShot(0, this,
                           [this] { services_.dialogs->ShowMessage(QString::fromUtf16(kUnreadableSchoolSettings)); });
}

const TForm1::Controls& TForm1::controls()
{
    BuildExerciseArea();
    return ui;
}

const std::array<TForm1::ExerciseControls, kExerciseCount>& TForm1::exerciseControls()
{
    BuildExerciseArea();
    return exerciseControls_;
}

// The area's controls are built hidden, as the area is until Start.
void TForm1::BuildExerciseArea()
{
    if (exerciseAreaBuilt_)
        return;
    exerciseAreaBuilt_ = true;
    ui.Ui::ExerciseArea::setupUi(ui.groupBox);
    PlaceInClientArea(ui.groupBox);
    // The one list of which control belongs to which exercise.
    exerciseControls_ = {{
        {.first = ui.add01, .second = ui.add02, .result = ui.add03},
        {.first = ui.add11, .second = ui.add12, .result = ui.add13},
        {.first = ui.sub01, .second = ui.sub02, .result = ui.sub03},
        {.first = ui.sub11, .second = ui.sub12, .result = ui.sub13},
        {.first = ui.mul01, .partials = ui.mul02, .result = ui.mul03},
        {.first = ui.mul11, .partials = ui.mul12, .result = ui.mul13},
        {.first = ui.div01,
         .sign = ui.Label13,
         .second = ui.div02,
         .equals = ui.divEqu0,
         .result = ui.div03,
         .remainder = ui.div04},
        {.first = ui.div11,
         .sign = ui.Label19,
         .second = ui.div12,
         .equals = ui.divEqu1,
         .result = ui.div13,
         .remainder = ui.div14},
    }};
    for (const ExerciseControls& exercise : exerciseControls_) {
        if (exercise.partials) {
            exercise.partials->clear();
            // A four-digit multiplier's four partial products all show at once.
            exercise.partials->setVisibleLines(4);
        }
        // The division signs are heard as the words the exercises are spoken in.
        if (exercise.sign)
            exercise.sign->setAccessibleName(SpokenSigns().divided);
    }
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
    if (watched == ui.txtImePriimek && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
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
                key = kEnterKeyCode;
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
    if (key != kEnterKeyCode)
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
    const ExerciseCaptions captions = CaptionsOf(exercises_);
    for (std::size_t i = 0; i < kExerciseCount; ++i) {
        const ExerciseControls& exercise = exerciseControls_[i];
        exercise.first->setText(captions[i].first);
        if (exercise.second)
            exercise.second->setText(captions[i].second);
        // One empty line per digit of the multiplier.
        if (exercise.partials)
            exercise.partials->setPlainText(QString(PartialProductCount(exercises_[i]) - 1, u'\n'));
        for (AnswerBox* box : {exercise.result, exercise.remainder})
            if (box)
                EmptyBox(box);
        if (exercise.equals)
            PlaceDivisionSigns(exercise.second, exercise.equals, exercise.result);
    }
    SpeakExercises(exercises_);
}

// A screen reader hears each operand label by its name, and each answer box
// by its own name and then its description, the exercise it answers: the
// exercise's labels as they are heard, in reading order. Both say the
// exercise in words a Slovenian voice reads right ("483 krat 502", "750
// deljeno z 95"); the labels keep showing the signs.
void TForm1::SpeakExercises(const ExerciseSet& set)
{
    const ExerciseCaptions spoken = CaptionsOf(set, SpokenSigns());
    for (std::size_t i = 0; i < kExerciseCount; ++i) {
        const ExerciseControls& exercise = exerciseControls_[i];
        exercise.first->setAccessibleName(spoken[i].first);
        QString heard = spoken[i].first;
        if (exercise.sign)
            heard += u' ' + exercise.sign->accessibleName();
        if (exercise.second) {
            exercise.second->setAccessibleName(spoken[i].second);
            heard += u' ' + spoken[i].second;
        }
        for (AnswerBox* box : {exercise.partials, exercise.result, exercise.remainder})
            if (box)
                box->setAccessibleDescription(heard);
    }
}

// The answer boxes' texts, exercise by exercise; graded before any Start,
// the boxes are built and empty.
std::array<ExerciseAnswer, kExerciseCount> TForm1::TypedAnswers()
{
    const auto typed = [](const AnswerBox* box) { return box ? box->toPlainText() : QString(); };
    std::array<ExerciseAnswer, kExerciseCount> answers;
    for (std::size_t i = 0; i < kExerciseCount; ++i) {
        const ExerciseControls& exercise = exerciseControls()[i];
        answers[i] = {.result = typed(exercise.result),
                      .partials = typed(exercise.partials),
                      .remainder = typed(exercise.remainder)};
    }
    return answers;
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
    sheet.answers = TypedAnswers();
    sheet.pupilName = ui.txtImePriimek->text();
    sheet.solvingTime = ui.lblTime->text();

    GradingRun run = MakeGradedReport(sheet, QApplication::applicationName(), services_.clock->LocalNow(),
                                      services_.school.scale);
    tally_ = run.tally;
    if (!run.pdf) {
        services_.dialogs->ShowMessage(run.error);
        return;
    }

    const SaveFolder folder = ChooseSaveFolder(services_.school.folder, services_.school.onlyThere,
                                               ui.txtImePriimek->text(), lastFolder_, services_.prepareDropFolder);
    if (!folder.problem.isEmpty())
        services_.dialogs->ShowMessage(folder.problem);
    QString proposed = ProposedFileName(ui.txtImePriimek->text());
    for (;;) {
        const std::optional<QString> path = services_.dialogs->AskSaveFileName(
            {folder.path, proposed, QStringLiteral("Datoteka PDF|*.pdf"), folder.onlyThere});
        if (!path)
            return;
        const QFileInfo chosen(*path);
        lastFolder_ = chosen.absolutePath();
        // In the school's folder the report is written into the folder that
        // was checked, and a pupil who cannot list it is never stopped by a
        // name she cannot see: the next free one is proposed for her to
        // confirm. Elsewhere a taken name is hers to change.
        const QString chosenFolder = QDir::cleanPath(chosen.absolutePath());
        std::shared_ptr<ReportFolder> school;
        if (folder.school && chosenFolder == QDir::cleanPath(folder.school->path()))
            school = folder.school;
        else if (IsWithin(chosenFolder, services_.school.folder))
            school = ReportFolder::Open(chosenFolder);  // another of the school's folders, chosen by her
        if (!school) {
            if (ReportFileExists(*path)) {
                services_.dialogs->ShowMessage(kFileExists);
                return;
            }
            // Only a complete file on disk ends the program; otherwise the sheet
            // stays with every answer, so the pupil can save elsewhere.
            const WriteResult written = WriteReportFile(*path, *run.pdf, services_.writer);
            if (!written.ok) {
                services_.dialogs->ShowMessage(written.errorText);
                return;
            }
            break;
        }
        const QString name = chosen.fileName();
        if (school->Entry(name) == FolderEntry::None) {
            const WriteResult written = WriteReportFileIn(*school, name, *run.pdf, ReportAccess::Teachers,
                                                          services_.writer);
            if (written.ok)
                break;
            // Taken by a classmate's save a moment ago: the next name is proposed.
            if (school->Entry(name) == FolderEntry::None) {
                services_.dialogs->ShowMessage(written.errorText);
                return;
            }
        }
        proposed = NextFreeFileName(*school, name);
        if (proposed.isEmpty()) {
            services_.dialogs->ShowMessage(kFileExists);
            return;
        }
    }
    btnIzhodClick();
}

void TForm1::btnIzhodClick()
{
    close();
}

}  // namespace kvizomat
