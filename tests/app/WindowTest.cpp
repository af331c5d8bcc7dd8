// SPDX-License-Identifier: GPL-3.0-or-later
// The window before and after Start: its stored form, the Enter path, the
// refusal, the clock and Exit.
#include "support/WindowFixture.h"

#include "SlovenianTranslations.h"
#include "StoredLook.h"

#include <QFontInfo>
#include <QSignalSpy>
#include <QGroupBox>

#include <algorithm>
#include <utility>
#include <vector>

namespace kvizomat::test {
namespace {

TEST_F(WindowTest, StartsWaitingForAName)
{
    // The escapes are the UTF-8 bytes of Č and Š, and toStdString() gives UTF-8 as well, so the
    // titles compare byte by byte. A hex escape runs on through any hex digit after it, so keep
    // the space that follows each letter.
    EXPECT_EQ(form->windowTitle().toStdString(),
              "Kvizomat - O S N O V N E  R A \xC4\x8C U N S K E  O P E R A C I J E  Z  N A R A V N "
              "I M I  \xC5\xA0 T E V I L I ");
    EXPECT_EQ(form->size(), QSize(864, 645));
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "the window must not be resizable";
    EXPECT_EQ(ui().txtImePriimek->text(), QStringLiteral("vnesi !!!"));
    EXPECT_TRUE(ui().txtImePriimek->isEnabled());
    EXPECT_TRUE(ui().btnStart->isVisible());
    EXPECT_TRUE(ui().btnIzhod->isVisible());
    EXPECT_FALSE(ui().groupBox->isVisible());
    EXPECT_FALSE(ui().lblTime->isVisible());
    EXPECT_FALSE(ui().btnOK->isVisible());
    // Both partial-product boxes are truly empty here. Start is what puts blank lines into them,
    // as the test of the filled sheet shows.
    EXPECT_EQ(ui().mul02->toPlainText(), QString());
    EXPECT_EQ(ui().mul12->toPlainText(), QString());
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(255, 255, 202));
}

// The window appears without its exercise area: the area is built, hidden and
// in its stored fonts, in the first idle moment after the window is painted,
// or by Start if that comes first.
TEST_F(WindowTest, BuildsTheExerciseAreaAfterTheFirstPaintOrAtStart)
{
    // The form is made here by hand so that it can be looked at before it is shown. The dialogs
    // and the clock are borrowed from the fixture and must outlive the form, while the random
    // source is handed over. The fixed seed gives both forms the same draws.
    const auto makeForm = [this] {
        TForm1::Services services;
        services.dialogs = &dialogs;
        services.clock = &clock;
        services.random = std::make_unique<MersenneRandom>(7u);
        return std::make_unique<TForm1>(std::move(services));
    };
    // Looks the box up by its object name, which gives null while the exercise area has not been
    // built.
    const auto firstBox = [](const TForm1& f) { return f.findChild<AnswerBox*>(QStringLiteral("add03")); };

    const auto painted = makeForm();
    EXPECT_EQ(firstBox(*painted), nullptr);
    painted->show();
    // The wait runs the event loop, which lets the window paint and then reach its idle moment. It
    // ends as soon as the box exists, or fails on a timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstBox(*painted) != nullptr; }));
    EXPECT_FALSE(firstBox(*painted)->isVisible());
    EXPECT_EQ(firstBox(*painted)->font().pixelSize(), 21);

    // This form is never shown, so no paint can set off the building and Start has to do it.
    const auto started = makeForm();
    ASSERT_EQ(firstBox(*started), nullptr);
    started->findChild<QLineEdit*>(QStringLiteral("txtImePriimek"))->setText(QStringLiteral("ana"));
    // Called directly, because the button of a hidden window cannot be clicked as a pupil would.
    started->btnStartClick();
    ASSERT_NE(firstBox(*started), nullptr);
    EXPECT_EQ(firstBox(*started)->font().pixelSize(), 21);
    EXPECT_EQ(started->findChild<QLabel*>(QStringLiteral("add01"))->text().trimmed(),
              QString::number(started->exercises().add0.first));
}

TEST_F(WindowTest, ControlsStandWhereTheFormStoresThem)
{
    struct Place {
        QWidget* widget;
        QRect stored;  // relative to the parent's client area
    };
    const Place places[] = {
        {ui().GroupBox2, {10, 2, 836, 87}},  {ui().groupBox, {8, 90, 836, 443}},
        {ui().GroupBox3, {8, 538, 836, 87}}, {ui().txtImePriimek, {39, 23, 382, 31}},
        {ui().btnStart, {430, 21, 111, 32}}, {ui().add01, {10, 39, 138, 20}},
        {ui().add03, {21, 93, 132, 28}},     {ui().sub12, {196, 264, 113, 20}},
        {ui().mul01, {322, 66, 180, 20}},    {ui().mul12, {334, 289, 177, 90}},
        {ui().mul13, {334, 387, 177, 28}},   {ui().div04, {533, 90, 87, 28}},
        {ui().div14, {533, 288, 87, 28}},    {ui().btnOK, {562, 7, 254, 48}},
        {ui().btnIzhod, {21, 7, 104, 48}},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.widget->objectName().toStdString());
        // Stays (0, 0) for a control that stands directly on the form, whose stored place is
        // already relative to the window.
        QPoint origin;
        if (auto* box = qobject_cast<QGroupBox*>(p.widget->parentWidget()))
            origin = GroupBoxClientOrigin(box);
        // Qt places a child from the outer corner of its group box, while the stored numbers count
        // from inside the frame and title. Were that origin (2, 15), add01 at (12, 54) would come
        // back as the stored (10, 39).
        EXPECT_EQ(p.widget->geometry().translated(-origin), p.stored);
    }
}

// After Start every control shows the look the window has always had: its
// font height in pixels, and its text colour in every role and state (the
// name box disabled by Enter stays purple). Nothing is left out when the
// hidden exercise area gets its fonts late.
TEST_F(WindowTest, EveryControlShowsItsStoredLookAfterStart)
{
    StartByEnter(QStringLiteral("ana"));
    // The disabled name box is part of what is checked, so the test stops if Enter did not disable
    // it.
    ASSERT_FALSE(ui().txtImePriimek->isEnabled());
    const QColor black(0, 0, 0), blue(0, 0, 255), purple(128, 0, 128), grey(128, 128, 128);
    struct Look {
        QWidget* widget;
        int pixels;
        QColor text;
    };
    std::vector<Look> looks = {
        {form.get(), 11, black},    {ui().GroupBox2, 20, purple}, {ui().txtImePriimek, 20, purple},
        {ui().btnStart, 20, blue},  {ui().lblTime, 20, grey},     {ui().groupBox, 20, blue},
        {ui().GroupBox3, 11, blue}, {ui().btnOK, 20, blue},       {ui().btnIzhod, 20, blue},
    };
    // Direct children alone are wanted. The search would otherwise go into the answer boxes and
    // bring up their viewports and scroll bars, which are no controls of the form.
    for (QWidget* control : ui().groupBox->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        looks.push_back({control, control == ui().Label11 || control == ui().Label17 ? 19 : 21, blue});
    // The loop below passes for whatever the list holds, so the count guards against controls that
    // were not found: 9 listed by hand and 38 from the exercise area.
    ASSERT_EQ(looks.size(), 9u + 38u) << "every control of the exercise area";
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(255, 255, 202));
    for (const Look& look : looks) {
        SCOPED_TRACE(look.widget->objectName().toStdString());
        EXPECT_EQ(look.widget->font().pixelSize(), look.pixels);
        // font() tells what was asked for and QFontInfo what the system really supplies. Both are
        // compared, since a substitute font could come out at another height.
        EXPECT_EQ(QFontInfo(look.widget->font()).pixelSize(), look.pixels);
        // Three states by three roles make nine colours for each control. A disabled control would
        // turn grey if just its active colour were set.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                EXPECT_EQ(look.widget->palette().color(group, role), look.text) << group << " " << role;
    }
}

// The Windows fonts the form names come out as their metric twins, whatever
// aliases the machine's font configuration holds for the old names.
TEST_F(WindowTest, StoredFontsComeOutAsTheirMetricTwins)
{
    StartByClick(QStringLiteral("ana"));
    const std::pair<QWidget*, const char*> expected[] = {
        {ui().groupBox, "Liberation Sans"}, {ui().txtImePriimek, "Liberation Sans"}, {ui().btnOK, "Liberation Sans"},
        {ui().add01, "Liberation Mono"},    {ui().div03, "Liberation Mono"},         {ui().Label11, "Liberation Mono"},
    };
    // The family is read through QFontInfo because the widget's font still carries the name that
    // was asked for, not the family it resolved to.
    for (const auto& [widget, family] : expected)
        EXPECT_EQ(QFontInfo(widget->font()).family(), QString::fromLatin1(family))
            << widget->objectName().toStdString();
}

TEST_F(WindowTest, AnswerBoxesKeepTheirLimitsAndEnterRules)
{
    struct Box {
        AnswerBox* memo;
        int maxLength;
        bool wantReturns;
    };
    // A limit of 0 stands for none. It goes with the boxes that accept Enter, where the partial
    // products are written on several lines.
    const Box boxes[] = {{ui().add03, 8, false},  {ui().sub13, 8, false}, {ui().mul02, 0, true}, {ui().mul12, 0, true},
                         {ui().mul03, 10, false}, {ui().div03, 5, false}, {ui().div14, 5, false}};
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.memo->objectName().toStdString());
        EXPECT_EQ(b.memo->maxLength(), b.maxLength);
        EXPECT_EQ(b.memo->wantReturns(), b.wantReturns);
        // By default a text box takes Tab as a character. Here Tab has to lead on to the next box.
        EXPECT_TRUE(b.memo->tabChangesFocus());
    }
    // The mask removes the vertical part of the alignment, so that just left or right is compared.
    EXPECT_EQ(ui().div03->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(ui().add03->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

// A number written in digit groups, as pupils are taught ("1 041 123"),
// fits wherever its digits fit; what does not fit is refused aloud, and the
// box keeps what was there before.
TEST_F(WindowTest, AnswersWrittenInDigitGroupsFitTheirBoxes)
{
    StartByClick(QStringLiteral("ana"));
    // A single blank between digits is not counted against the limit, but two in a row are. div03
    // holds five: "12 345" fits with its five digits, while in "1  041" the digit 1, both blanks,
    // 0 and 4 already make five and the last 1 is refused.
    const struct {
        AnswerBox* box;
        QString typed;
        QString kept;
    } cases[] = {
        {ui().add13, QStringLiteral("1 041 123"), QStringLiteral("1 041 123")},
        {ui().add13, QStringLiteral("12 345 678"), QStringLiteral("12 345 678")},
        {ui().sub03, QStringLiteral("123456789"), QStringLiteral("12345678")},
        {ui().sub13, QStringLiteral("12 345 6789"), QStringLiteral("12 345 678")},
        {ui().div03, QStringLiteral("1  041"), QStringLiteral("1  04")},  // two blanks are no group
        {ui().div03, QStringLiteral("12 345"), QStringLiteral("12 345")},
        {ui().div04, QStringLiteral("abcdef"), QStringLiteral("abcde")},
        {ui().div14, QStringLiteral("1 2 3 4 5 6"), QStringLiteral("1 2 3 4 5 ")},
        {ui().mul03, QStringLiteral("1 234 567 890 1"), QStringLiteral("1 234 567 890 ")},
        {ui().mul13, QStringLiteral("123 456 789"), QStringLiteral("123 456 789")},
        {ui().mul02, QStringLiteral("2 469 000 000"), QStringLiteral("2 469 000 000")},
    };
    for (const auto& c : cases) {
        // Some boxes occur in two rows, so the earlier answer has to go first. The spy is set up
        // after this, so that it hears just the keys of its own row.
        c.box->clear();
        QSignalSpy refused(c.box, &AnswerBox::inputRefused);
        QTest::keyClicks(c.box, c.typed);
        EXPECT_EQ(c.box->toPlainText(), c.kept) << c.typed.toStdString();
        // The refusal signal must come exactly when something typed was lost. A box that dropped a
        // key silently would fail, and so would one that complained about an answer it kept.
        EXPECT_EQ(refused.size() > 0, c.typed != c.kept) << c.typed.toStdString();
    }
    // A paste keeps what fits of its start, and what the box held stays.
    ui().add03->setPlainText(QStringLiteral("12"));
    // Setting the text leaves the cursor at its start, where the paste would land in front of the
    // 12.
    ui().add03->moveCursor(QTextCursor::End);
    QSignalSpy refused(ui().add03, &AnswerBox::inputRefused);
    // The box holds eight characters and has two, so six of the sevens fit. The paste is one
    // insertion however long it is, hence the single refusal expected below.
    ui().add03->insertPlainText(QString(100 * 1024, u'7'));
    EXPECT_EQ(ui().add03->toPlainText(), QStringLiteral("12777777"));
    EXPECT_EQ(refused.size(), 1);
}

// Nearly the highest draw of every operand (each draw takes two numbers, the
// first weighted by the range's low end): the second addition's sum has
// seven digits.
class HighestDraws final : public RandomSource {
public:
    // The flag flips before it is read, so the values run 0.0, 0.999999, 0.0, 0.999999 and so on.
    // The pairing holds as long as every draw takes two numbers; one number more or less would
    // swap the roles for all later operands.
    double NextUniform() override { return (high_ = !high_) ? 0.0 : 0.999999; }

private:
    bool high_ = false;
};

// Groups the digits in threes for a number that is not negative; a minus sign would be taken for a
// digit.
QString Grouped(qint64 number)
{
    QString digits = QString::number(number);
    // Going from right to left keeps the positions still to come valid. For 1041123 blanks go in
    // at 4 and then at 1, giving "1 041 123". Stopping above 0 keeps 123 from getting a blank in
    // front.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u' ');
    return digits;
}

// Typed key by key the way pupils write numbers, every answer is whole in its
// box and earns every point.
TEST_F(WindowTest, RightAnswersTypedInDigitGroupsEarnEveryPoint)
{
    // The source has to be in place before the form is made, because the form takes its numbers
    // from it.
    random = std::make_unique<HighestDraws>();
    MakeForm();
    StartByClick(QStringLiteral("ana"));
    const ExerciseSet& e = form->exercises();
    // Makes sure the draws really reach seven digits. With a smaller sum the test would pass
    // without trying the long answer it is meant for.
    ASSERT_GE(e.add1.first + e.add1.second, 1'000'000);
    // Gives one line for each digit of the multiplier, from the left and without shifting. For
    // 4321 x 234 that is "8 642", "12 963" and "17 284".
    const auto partials = [](const Operands& m) {
        QStringList lines;
        const QString multiplier = QString::number(m.second);
        for (const QChar digit : multiplier)
            lines << Grouped(qint64{m.first} * digit.digitValue());
        // The factor is widened before the multiplication, so the product is worked out in 64
        // bits.
        return lines.join(u'\n');
    };
    const std::pair<AnswerBox*, QString> answers[] = {
        {ui().add03, Grouped(e.add0.first + e.add0.second)},
        {ui().add13, Grouped(e.add1.first + e.add1.second)},
        {ui().sub03, Grouped(e.sub0.first - e.sub0.second)},
        {ui().sub13, Grouped(e.sub1.first - e.sub1.second)},
        {ui().mul02, partials(e.mul0)},
        {ui().mul03, Grouped(qint64{e.mul0.first} * e.mul0.second)},
        {ui().mul12, partials(e.mul1)},
        {ui().mul13, Grouped(qint64{e.mul1.first} * e.mul1.second)},
        {ui().div03, Grouped(e.div0.first / e.div0.second)},
        {ui().div04, Grouped(e.div0.first % e.div0.second)},
        {ui().div13, Grouped(e.div1.first / e.div1.second)},
        {ui().div14, Grouped(e.div1.first % e.div1.second)},
    };
    for (const auto& [box, answer] : answers) {
        // Removes the blank lines that Start put into the partial-product boxes. The test for an
        // empty box below also depends on it.
        box->clear();
        for (const QString& line : answer.split(u'\n')) {
            // Enter goes between lines, not before the first. A one-line answer therefore never
            // presses it.
            if (!box->toPlainText().isEmpty())
                QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClicks(box, line);
        }
        EXPECT_EQ(box->toPlainText(), answer) << box->objectName().toStdString();
    }
    EXPECT_EQ(ui().add13->toPlainText(), Grouped(e.add1.first + e.add1.second));
    QTest::mouseClick(ui().btnOK, Qt::LeftButton);
    EXPECT_EQ(form->scoreTally().CorrectCount, 8);
    // Comparing with the possible points, rather than a fixed number, holds whatever the exercises
    // are worth.
    EXPECT_EQ(form->scoreTally().PointsEarned, form->scoreTally().PointsPossible);
}

TEST_F(WindowTest, RefusesThePromptAndAnEmptyName)
{
    struct Case {
        const char* how;
        QString name;
        bool byEnter;
    };
    const Case cases[] = {{"prompt by Enter", QStringLiteral("vnesi !!!"), true},
                          {"prompt by click", QStringLiteral("vnesi !!!"), false},
                          {"empty by Enter", QString(), true},
                          {"empty by click", QString(), false}};
    // One form serves all four cases, since a refusal must leave the window waiting as it was.
    // This also shows that a refused name does not block the next try.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        dialogs.messages.clear();
        // Enter and the button are separate ways in, so both have to refuse the same names with
        // the same message.
        c.byEnter ? StartByEnter(c.name) : StartByClick(c.name);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0], QStringLiteral("Vnesi ime, priimek in razred!"));
        EXPECT_TRUE(ui().txtImePriimek->isEnabled());
        // The refused text must stay exactly as typed, even when it is empty; the form does not
        // put the prompt back.
        EXPECT_EQ(ui().txtImePriimek->text(), c.name);
        EXPECT_FALSE(ui().groupBox->isVisible());
        EXPECT_TRUE(ui().btnStart->isVisible());
    }
}

TEST_F(WindowTest, EnterStartsAndDisablesTheNameBoxClickLeavesItEnabled)
{
    StartByEnter(QStringLiteral("JANEZ novak 5.A"));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(ui().txtImePriimek->isEnabled());
    // The name is tidied word by word: a capital first and small letters after it. In "5.A" the
    // first character is a digit, so the A behind it becomes small.
    EXPECT_EQ(ui().txtImePriimek->text(), QStringLiteral("Janez Novak 5.a"));
    EXPECT_TRUE(ui().groupBox->isVisible());
    EXPECT_TRUE(ui().lblTime->isVisible());
    EXPECT_TRUE(ui().btnOK->isVisible());
    EXPECT_FALSE(ui().btnStart->isVisible());
    EXPECT_TRUE(ui().add03->hasFocus());

    // The first form's name box is disabled by now, so the click path needs a form of its own.
    MakeForm();
    StartByClick(QStringLiteral("Vnesi !!!"));  // the prompt with a capital is a name
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(ui().txtImePriimek->isEnabled());
    EXPECT_TRUE(ui().groupBox->isVisible());
}

TEST_F(WindowTest, OtherKeysNeverStart)
{
    // With a valid name in the box, nothing but the key itself can hold the start back.
    TypeName(QStringLiteral("ana"));
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Tab, Qt::Key_Escape, Qt::Key_Space}) {
        // The key is sent straight to the name box, so the rows after Tab still test it although
        // Tab may have moved the focus on.
        QTest::keyClick(ui().txtImePriimek, key);
        EXPECT_FALSE(ui().groupBox->isVisible());
    }
    // The release of an Enter pressed elsewhere (the one that closed the
    // refusal message) must not start again.
    QTest::keyRelease(ui().txtImePriimek, Qt::Key_Return);
    EXPECT_FALSE(ui().groupBox->isVisible());
    // A refused start would have shown a message, so the empty list tells that none was even
    // tried.
    EXPECT_TRUE(dialogs.messages.empty());
}

// Keys let go while Enter is still held are normal typing: only the Enter
// release decides, and it starts the sheet once.
TEST_F(WindowTest, EnterStartsWhenOtherKeysOverlapIt)
{
    using Step = std::pair<bool, Qt::Key>;  // pressed?, key
    struct Case {
        const char* how;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"last letter released after Enter went down",
         {{true, Qt::Key_A}, {true, Qt::Key_Return}, {false, Qt::Key_A}, {false, Qt::Key_Return}}},
        {"Shift released while Enter is held",
         {{true, Qt::Key_Shift}, {true, Qt::Key_Return}, {false, Qt::Key_Shift}, {false, Qt::Key_Return}}},
        {"keypad Enter over two letters",
         {{true, Qt::Key_B},
          {true, Qt::Key_Enter},
          {true, Qt::Key_C},
          {false, Qt::Key_B},
          {false, Qt::Key_C},
          {false, Qt::Key_Enter}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A case that succeeds leaves a running sheet and a disabled name box, so the next one
        // begins on a new form.
        MakeForm();
        TypeName(QStringLiteral("ana"));
        // In the last case B, Enter and C go down, then B and C come up. Those two releases must
        // neither start the sheet nor make the box forget Enter, whose own release comes last.
        for (const auto& [pressed, key] : c.steps)
            pressed ? QTest::keyPress(ui().txtImePriimek, key) : QTest::keyRelease(ui().txtImePriimek, key);
        EXPECT_TRUE(ui().groupBox->isVisible());
        EXPECT_FALSE(ui().txtImePriimek->isEnabled());
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

// An Enter pressed in the name box but let go after the focus left it is not
// the name box's: a later stray release there must not start.
TEST_F(WindowTest, EnterHeldWhileTheFocusLeavesDoesNotStartLater)
{
    TypeName(QStringLiteral("ana"));
    QTest::keyPress(ui().txtImePriimek, Qt::Key_Return);
    ui().btnIzhod->setFocus();
    // This release goes to the Exit button, so the name box never learns that the key came up. It
    // has to drop the pending Enter when it loses the focus.
    QTest::keyRelease(ui().btnIzhod, Qt::Key_Return);
    ui().txtImePriimek->setFocus();
    // Had the box still remembered the press, this release would complete it and start the sheet
    // with the valid name.
    QTest::keyRelease(ui().txtImePriimek, Qt::Key_Return);
    EXPECT_FALSE(ui().groupBox->isVisible());
}

TEST_F(WindowTest, FillsTheSheet)
{
    StartByClick(QStringLiteral("ana"));
    EXPECT_TRUE(ui().add02->text().startsWith(QStringLiteral("+ ")));
    EXPECT_TRUE(ui().sub02->text().startsWith(QStringLiteral("- ")));
    EXPECT_TRUE(ui().mul11->text().contains(QStringLiteral(" x ")));
    // Two line feeds make three empty lines and three make four, so the pupil can click into any
    // line of the partial products.
    EXPECT_EQ(ui().mul02->toPlainText(), QStringLiteral("\n\n"));
    EXPECT_EQ(ui().mul12->toPlainText(), QStringLiteral("\n\n\n"));
    for (AnswerBox* box : {ui().add03, ui().add13, ui().sub03, ui().sub13, ui().mul03, ui().mul13, ui().div03,
                           ui().div04, ui().div13, ui().div14})
        EXPECT_TRUE(box->toPlainText().isEmpty()) << box->objectName().toStdString();
    // The "=" and the quotient box move behind the divisor.
    EXPECT_EQ(ui().divEqu0->x(), ui().div02->x() + ui().div02->width() + 10);
    EXPECT_EQ(ui().div03->x(), ui().divEqu0->x() + ui().divEqu0->width() + 10);
    // Here the distances are fixed numbers from the divisor's left edge: 70 to the "=" and 92 to
    // the quotient box, 22 further on.
    EXPECT_EQ(ui().divEqu1->x() - ui().div12->x(), 70);
    EXPECT_EQ(ui().div13->x() - ui().div12->x(), 92);
}

// Each operand label shows the exercise that is graded for it: a label
// swapped with another's would have the pupil answer one exercise and be
// graded on another.
TEST_F(WindowTest, EveryLabelShowsTheExerciseItIsGradedOn)
{
    StartByClick(QStringLiteral("ana"));
    const ExerciseSet& e = form->exercises();
    const auto n = [](std::int32_t number) { return QString::number(number); };
    // The expected texts are built from the set the form holds, not from fixed numbers, so the
    // test works for any draw. Comparing the whole text also catches a wrong sign or swapped
    // factors.
    const std::pair<QLabel*, QString> shown[] = {
        {ui().add01, n(e.add0.first)},
        {ui().add02, "+ " + n(e.add0.second)},
        {ui().add11, n(e.add1.first)},
        {ui().add12, "+ " + n(e.add1.second)},
        {ui().sub01, n(e.sub0.first)},
        {ui().sub02, "- " + n(e.sub0.second)},
        {ui().sub11, n(e.sub1.first)},
        {ui().sub12, "- " + n(e.sub1.second)},
        {ui().mul01, n(e.mul0.first) + " x " + n(e.mul0.second)},
        {ui().mul11, n(e.mul1.first) + " x " + n(e.mul1.second)},
        {ui().div01, n(e.div0.first)},
        {ui().div02, n(e.div0.second)},
        {ui().div11, n(e.div1.first)},
        {ui().div12, n(e.div1.second)},
    };
    for (const auto& [label, text] : shown)
        EXPECT_EQ(label->text().toStdString(), text.toStdString()) << label->objectName().toStdString();
}

TEST_F(WindowTest, ClockShowsElapsedTimeFromStart)
{
    StartByClick(QStringLiteral("ana"));
    EXPECT_EQ(ui().lblTime->text(), QStringLiteral("0:00:00"));
    // The test's clock moves just when it is told to, and the timer's handler is called by hand,
    // so no real waiting is involved. 65 000 ms are one minute and five seconds.
    clock.ms += 65'000;
    form->tmrTimer();
    EXPECT_EQ(ui().lblTime->text(), QStringLiteral("0:01:05"));
    // Adds what is missing to a total of 3 723 000 ms: 3600, 120 and 3 seconds, which read
    // 1:02:03. The subtraction takes off the 65 seconds already gone.
    clock.ms += 3'723'000 - 65'000;
    form->tmrTimer();
    EXPECT_EQ(ui().lblTime->text(), QStringLiteral("1:02:03"));
    EXPECT_GE(ui().lblTime->width(), ui().lblTime->sizeHint().width()) << "clock text clipped";
}

TEST_F(WindowTest, EnterOnARunningSheetStartsANewOne)
{
    // Started by a click because that leaves the name box enabled, and Enter has to be pressed in
    // it again below.
    StartByClick(QStringLiteral("ana"));
    // Three labels are joined so that a new draw which happens to repeat one of them still differs
    // as a whole.
    const QString first = ui().add01->text() + ui().mul11->text() + ui().div11->text();
    QTest::keyClicks(ui().add03, QStringLiteral("123"));
    ui().mul02->setPlainText(QStringLiteral("1\n2\n3"));
    clock.ms += 50'000;
    form->tmrTimer();
    ASSERT_EQ(ui().lblTime->text(), QStringLiteral("0:00:50"));

    QTest::keyClick(ui().txtImePriimek, Qt::Key_Return);
    // The form goes on drawing from the same random source, so the second sheet must not show the
    // first one's exercises again.
    EXPECT_NE(ui().add01->text() + ui().mul11->text() + ui().div11->text(), first);
    EXPECT_TRUE(ui().add03->toPlainText().isEmpty());
    EXPECT_EQ(ui().mul02->toPlainText(), QStringLiteral("\n\n"));
    EXPECT_EQ(ui().lblTime->text(), QStringLiteral("0:00:00"));
    EXPECT_FALSE(ui().txtImePriimek->isEnabled());
}

TEST_F(WindowTest, ExitClosesInEveryState)
{
    QTest::mouseClick(ui().btnIzhod, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());

    // A closed window cannot show the second state, so a new form is started.
    MakeForm();
    StartByClick(QStringLiteral("ana"));
    QTest::mouseClick(ui().btnIzhod, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(WindowTest, TabWalksTheAnswerBoxesInOrder)
{
    StartByClick(QStringLiteral("ana"));
    ASSERT_TRUE(ui().add03->hasFocus());
    // The list begins with the box after add03, which holds the focus after Start. It runs through
    // the first exercise of each kind, then the second, and returns by way of the name box. The
    // name box is there because a click leaves it enabled, and the buttons are not visited.
    const std::vector<QWidget*> order = {ui().sub03, ui().mul02,         ui().mul03, ui().div03, ui().div04,
                                         ui().add13, ui().sub13,         ui().mul12, ui().mul13, ui().div13,
                                         ui().div14, ui().txtImePriimek, ui().add03};
    for (QWidget* next : order) {
        // Tab goes to whichever control has the focus now, so the walk follows the real chain and
        // one wrong step shows up at once.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << "expected " << next->objectName().toStdString() << ", focus on "
                                                     << QApplication::focusWidget()->objectName().toStdString();
    }
}

TEST_F(WindowTest, AnswerBoxesHoldTheirLimitWhateverArrives)
{
    StartByClick(QStringLiteral("ana"));
    QTest::keyClicks(ui().add03, QStringLiteral("1234567890"));
    EXPECT_EQ(ui().add03->toPlainText(), QStringLiteral("12345678"));

    // Enter adds no line to a one-line box; a paste is cut to the room left.
    ui().sub03->setFocus();
    QTest::keyClicks(ui().sub03, QStringLiteral("12"));
    QTest::keyClick(ui().sub03, Qt::Key_Return);
    // The refused Enter leaves "12" as it was, so six places remain and the paste fills them with
    // nines.
    ui().sub03->insertPlainText(QString(100'000, u'9'));
    EXPECT_EQ(ui().sub03->toPlainText(), QStringLiteral("12999999"));

    // A cut never splits an emoji into half a character.
    ui().div04->setPlainText(QStringLiteral("1234"));
    ui().div04->moveCursor(QTextCursor::End);
    // The box holds five and one place is left, but this emoji takes two UTF-16 units. Since half
    // of it would be no valid character, none of it goes in.
    ui().div04->insertPlainText(QStringLiteral("😀"));
    EXPECT_EQ(ui().div04->toPlainText(), QStringLiteral("1234"));

    // Partial products have no limit and take new lines.
    ui().mul02->setPlainText(QString());
    QTest::keyClicks(ui().mul02, QStringLiteral("690"));
    QTest::keyClick(ui().mul02, Qt::Key_Return);
    QTest::keyClicks(ui().mul02, QStringLiteral("0"));
    EXPECT_EQ(ui().mul02->toPlainText(), QStringLiteral("690\n0"));
}

}  // namespace
}  // namespace kvizomat::test

namespace kvizomat::test {
namespace {

TEST(SlovenianTranslationsTest, PlatformButtonsAndDialogsSpeakSlovenian)
{
    // Without the translations the lookups below would return their English source texts, so the
    // test stops here if they cannot be installed.
    ASSERT_TRUE(InstallSlovenianTranslations(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Prekliči"));
    // Here it is enough that the text is no longer the English one, which leaves the exact wording
    // to the translation.
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("OK"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "&Save"), QStringLiteral("&Save"));
}

}  // namespace
}  // namespace kvizomat::test
