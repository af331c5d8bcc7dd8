// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF page as a reader sees it: real documents are read back with poppler
// and checked with qpdf, so a page that only looks right to libharu fails here.
#include "report/PdfReportPage.h"
#include "report/ReportAssembly.h"
#include "support/FixedExercises.h"

#include <poppler-document.h>
#include <poppler-font.h>
#include <poppler-page.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kvizomat {
namespace {

// Pages are drawn through PdfReportPage, or as a whole report through MakeGradedReport, then
// finished into bytes and opened again with poppler. Where poppler is too forgiving or hides a
// detail, the tests also run qpdf or search the raw bytes. Callers place things in millimetres
// from the top left while PDF counts points, so expected positions go through this factor: 20 mm
// is about 56.69 pt.
constexpr double kPtPerMm = 72.0 / 25.4;

// The fixed date carries its own offset, so the documents do not depend on the time zone of the
// machine. Tests that need another title or date change their own copy.
DocumentInfo SampleInfo()
{
    return {QStringLiteral("kvizomat"), QStringLiteral("QX"), QStringLiteral("fpGUI Toolkit 1.4.1"),
            QStringLiteral("kvizomat"), QDateTime(QDate(2024, 3, 5), QTime(14, 30, 7), QTimeZone(3600))};
}

std::string Utf8(const poppler::ustring& s)
{
    // The bytes carry no terminating zero, so the string is built from the range and not from a
    // pointer.
    const auto bytes = s.to_utf8();
    return {bytes.begin(), bytes.end()};
}

// Returns an empty string when qpdf accepts the document, otherwise the reason or qpdf's own
// output, so that a failed comparison prints it.
QString QpdfCheck(const QByteArray& pdf)
{
    QTemporaryFile file;
    // The flush matters: qpdf is another process that opens the file by name and would not see
    // bytes still held in the buffer.
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
        return QStringLiteral("could not write the temporary file");
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), file.fileName()});
    // Also false when the program could not be started, for instance because it is not installed;
    // errorString() tells the two apart.
    if (!qpdf.waitForFinished(60000))
        return QStringLiteral("qpdf did not run: ") + qpdf.errorString();
    // The exit status comes first because the exit code means nothing after a crash. qpdf also
    // exits non-zero for mere warnings, so those fail the check too.
    if (qpdf.exitStatus() != QProcess::NormalExit || qpdf.exitCode() != 0)
        return QString::fromLocal8Bit(qpdf.readAllStandardOutput() + qpdf.readAllStandardError());
    return {};
}

// The order of the members matters. The document reads from the buffer without copying it, and the
// page belongs to the document; members are destroyed in reverse, so page, document and bytes go
// in that order.
struct ReadBack {
    QByteArray bytes;
    std::unique_ptr<poppler::document> doc;
    std::unique_ptr<poppler::page> page;
};

// Finishes the page and opens the result; fails the test if either step fails.
ReadBack Finish(PdfReportPage& page)
{
    // Stays partly empty when a step fails. ASSERT_ macros cannot be used in a function that
    // returns a value, so callers must assert doc or page before using them.
    ReadBack r;
    auto bytes = page.Finish();
    EXPECT_TRUE(bytes.has_value()) << page.errorText().toStdString();
    if (!bytes)
        return r;
    r.bytes = *bytes;
    // Loads from r.bytes and not from the local result, which is gone when the function returns.
    r.doc.reset(poppler::document::load_from_raw_data(r.bytes.constData(), static_cast<int>(r.bytes.size())));
    EXPECT_TRUE(r.doc) << "poppler cannot open the document";
    if (r.doc && r.doc->pages() > 0)
        r.page.reset(r.doc->create_page(0));
    return r;
}

// The report's three fonts, asked for in the order and repetition the report uses.
struct ReportFontSet {
    // Members are initialised in the order declared here, whatever the order of the initialiser
    // list, so this line sets the order in which the fonts are registered.
    int helvetica, courier, times;
    explicit ReportFontSet(PdfReportPage& page)
        : helvetica(page.RegisterFont("Helvetica-Bold")),
          courier(page.RegisterFont("Courier")),
          times(page.RegisterFont("Times-Italic"))
    {}
};

TEST(PdfReportPage, DocumentIsOneValidLandscapePageWithThreeStandardFontsAndItsInformation)
{
    DocumentInfo info = SampleInfo();
    // The en dash and the "č" are outside ASCII, so the title shows whether the document
    // information keeps such characters.
    info.title = QStringLiteral("Kvizomat – računanje");
    PdfReportPage page(info);
    const ReportFontSet fonts(page);
    // Asking again for a known font must give the same handle; the set below then shows that
    // different fonts have different ones.
    EXPECT_EQ(page.RegisterFont("Helvetica-Bold"), fonts.helvetica);
    EXPECT_EQ(page.RegisterFont("Times-Italic"), fonts.times);
    EXPECT_EQ((std::set<int>{fonts.helvetica, fonts.courier, fonts.times}.size()), 3u);

    // Raised before each text, so the baselines stand at 30, 40 and 50 mm.
    float y = 20;
    for (int font : {fonts.helvetica, fonts.courier, fonts.times}) {
        page.SetFont(font, 12);
        page.SetFillColor(kBlack);
        page.PutText(20, y += 10, QStringLiteral("Besedilo"));
    }
    page.PutLine(20, 80, 120, 80, 0.5f);
    const ReadBack r = Finish(page);
    ASSERT_TRUE(r.page);

    EXPECT_EQ(QpdfCheck(r.bytes), QString());
    EXPECT_EQ(r.doc->pages(), 1);
    // A4 on its side, in points.
    const poppler::rectf box = r.page->page_rect(poppler::media_box);
    EXPECT_NEAR(box.width(), 842.0, 0.5);
    EXPECT_NEAR(box.height(), 595.0, 0.5);

    // A multiset, so that a font listed twice in the document fails the comparison where a set
    // would hide it.
    std::multiset<std::string> names;
    for (const poppler::font_info& font : r.doc->fonts()) {
        names.insert(font.name());
        EXPECT_FALSE(font.is_embedded()) << font.name();
    }
    EXPECT_EQ(names, (std::multiset<std::string>{"Courier", "Helvetica-Bold", "Times-Italic"}));

    EXPECT_EQ(Utf8(r.doc->info_key("Title")), "Kvizomat – računanje");
    EXPECT_EQ(Utf8(r.doc->info_key("Author")), "QX");
    EXPECT_EQ(Utf8(r.doc->info_key("Producer")), "fpGUI Toolkit 1.4.1");
    EXPECT_EQ(Utf8(r.doc->info_key("Creator")), "kvizomat");

    // Uncompressed, so the page content is readable in the file itself.
    EXPECT_FALSE(r.bytes.contains("/FlateDecode"));
    // The word is plain ASCII, so its encoded bytes in the content stream read the same as the
    // source text.
    EXPECT_TRUE(r.bytes.contains("(Besedilo) Tj"));
}

TEST(PdfReportPage, CreationDateKeepsTheLocalTimeAndItsOffset)
{
    struct Case {
        // East of Greenwich is positive: -(5 * 3600 + 30 * 60) is -19800 seconds, written as
        // -05'30, and zero is written as Z.
        int offsetSeconds;
        const char* written;
    };
    const Case cases[] = {
        {3600, "D:20240305143007+01'00"},
        {-(5 * 3600 + 30 * 60), "D:20240305143007-05'30"},
        {0, "D:20240305143007Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offsetSeconds);
        DocumentInfo info = SampleInfo();
        info.creationDate = QDateTime(QDate(2024, 3, 5), QTime(14, 30, 7), QTimeZone(c.offsetSeconds));
        PdfReportPage page(info);
        // Nothing is drawn, so this also relies on an empty page finishing as a document that
        // opens.
        const ReadBack r = Finish(page);
        ASSERT_TRUE(r.doc);
        // rfind from position 0 is a test for the prefix, so characters after the minutes of the
        // offset are accepted.
        EXPECT_EQ(Utf8(r.doc->info_key("CreationDate")).rfind(c.written, 0), 0u)
            << Utf8(r.doc->info_key("CreationDate"));
        // Compares the instant as well as the text: 14:30:07 at +01'00 is 13:30:07 UTC, so an
        // offset with the wrong sign fails here.
        EXPECT_EQ(r.doc->info_date_t("CreationDate"), info.creationDate.toSecsSinceEpoch());
    }
}

// poppler gives each word a box from the font's ascent to its descent; the
// baseline lies inside it, at about a fifth of the box height above its bottom.
TEST(PdfReportPage, TextsStandAtTheirBaselineInMillimetresFromTheTopLeft)
{
    // x and y are the start of the baseline in millimetres; size is in points.
    struct Placed {
        float x, y;
        const char* text;
        bool courier;
        int size;
    };
    const Placed placed[] = {
        {20, 20, "Ocenjevanje", false, 16}, {155, 20, "odlicno", false, 14}, {20, 105.5f, "1234", true, 12},
        {140, 105.5f, "567", true, 12},     {275, 200, "konec", false, 10},
    };
    PdfReportPage page(SampleInfo());
    const ReportFontSet fonts(page);
    for (const Placed& p : placed) {
        page.SetFont(p.courier ? fonts.courier : fonts.helvetica, p.size);
        page.SetFillColor(kBlack);
        page.PutText(p.x, p.y, QString::fromLatin1(p.text));
    }
    const ReadBack r = Finish(page);
    ASSERT_TRUE(r.page);

    // poppler lists words in its own reading order, so each is found by its text.
    const std::vector<poppler::text_box> boxes = r.page->text_list();
    // Holds only while each text is a single word, since poppler gives one box per word.
    ASSERT_EQ(boxes.size(), std::size(placed));
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.text);
        const auto found = std::find_if(boxes.begin(), boxes.end(),
                                        [&](const poppler::text_box& b) { return Utf8(b.text()) == p.text; });
        ASSERT_NE(found, boxes.end());
        const poppler::rectf box = found->bbox();
        // poppler's boxes also count downwards from the top, so no flip is needed: 105.5 mm is
        // about 299.06 pt.
        const double baseline = p.y * kPtPerMm;
        EXPECT_NEAR(box.left(), p.x * kPtPerMm, 0.1);
        // Accepts 0.6 to 1.0 times the size, that is 9.6 to 16 pt for size 16, as the box height
        // depends on the font.
        EXPECT_NEAR(box.height(), 0.8 * p.size, 0.2 * p.size);
        // The share of the box that lies below the baseline. Text hung from its top edge at y
        // would give about 1, and text standing wholly above y about 0; both fall outside the
        // bounds.
        const double fromBottom = (box.bottom() - baseline) / box.height();
        EXPECT_GT(fromBottom, 0.1) << "box " << box.top() << ".." << box.bottom() << ", baseline " << baseline;
        EXPECT_LT(fromBottom, 0.3) << "box " << box.top() << ".." << box.bottom() << ", baseline " << baseline;
    }
}

TEST(PdfReportPage, LineWidthIsWrittenInPointsAndEndsInMillimetres)
{
    PdfReportPage page(SampleInfo());
    page.PutLine(20, 30, 120, 45.5f, 0.5f);
    const ReadBack r = Finish(page);
    ASSERT_TRUE(r.doc);

    // Matches the raw operators in the order width (w), start (m), end (l), stroke (S). This works
    // on the file's bytes because the content stream is not compressed.
    static const QRegularExpression stroke(
        QStringLiteral(R"(([\d.]+) w\s+([\d.]+) ([\d.]+) m\s+([\d.]+) ([\d.]+) l\s+S)"));
    const QRegularExpressionMatch m = stroke.match(QString::fromLatin1(r.bytes));
    ASSERT_TRUE(m.hasMatch());
    // The width is not scaled like the coordinates; taken as millimetres, 0.5 would come out as
    // about 1.42.
    EXPECT_DOUBLE_EQ(m.captured(1).toDouble(), 0.5);
    EXPECT_NEAR(m.captured(2).toDouble(), 20 * kPtPerMm, 0.01);
    // PDF counts y upwards from the bottom edge, so 30 mm from the top is 595 - 85.04, about
    // 509.96 pt.
    EXPECT_NEAR(m.captured(3).toDouble(), 595 - 30 * kPtPerMm, 0.01);
    EXPECT_NEAR(m.captured(4).toDouble(), 120 * kPtPerMm, 0.01);
    EXPECT_NEAR(m.captured(5).toDouble(), 595 - 45.5 * kPtPerMm, 0.01);
}

TEST(PdfReportPage, PupilNamesKeepTheirLettersAndForeignCharactersBecomeQuestionMarks)
{
    const QString lines[] = {
        QStringLiteral("Čebelica Šuštar Žan čšž 4.b"),
        QStringLiteral("Ana 😀 Novak"),
        QStringLiteral("Mei 李 Lin ع konec"),
    };
    PdfReportPage page(SampleInfo());
    page.SetFont(page.RegisterFont("Helvetica-Bold"), 14);
    page.SetFillColor(kBlack);
    float y = 30;
    for (const QString& line : lines)
        page.PutText(20, y += 10, line);
    const ReadBack r = Finish(page);
    ASSERT_TRUE(r.page);

    std::vector<std::string> words;
    for (const poppler::text_box& box : r.page->text_list())
        words.push_back(Utf8(box.text()));
    // One question mark for each foreign character: the emoji takes two UTF-16 units and still
    // gives a single "?".
    EXPECT_EQ(words, (std::vector<std::string>{"Čebelica", "Šuštar", "Žan", "čšž", "4.b",  //
                                               "Ana", "?", "Novak",                        //
                                               "Mei", "?", "Lin", "?", "konec"}));
}

TEST(EncodeCp1250, EachCharacterIsOneByteAndTheUnmappableOnesAreQuestionMarks)
{
    struct Case {
        QString text;
        QByteArray expected;
    };
    // The two halves of one emoji. Put in alone, at the end or between letters, each must become
    // one "?" and leave its neighbours untouched.
    const QChar high(0xD83D), low(0xDE00);
    // The expected bytes are Windows-1250, for instance E8 for "č" and 80 for "€". The row with a
    // zero character shows that it is replaced and does not cut the text short.
    const Case cases[] = {
        {QStringLiteral("Ime Priimek 4.b"), "Ime Priimek 4.b"},
        {QStringLiteral("čšžČŠŽćđ"), "\xE8\x9A\x9E\xC8\x8A\x8E\xE6\xF0"},
        {QStringLiteral("€ é ß"), "\x80 \xE9 \xDF"},
        {QStringLiteral("a😀b"), "a?b"},
        {QStringLiteral("😀😀"), "??"},
        {QStringLiteral("中文 عربي"), "?? ????"},
        {QStringLiteral("Ａ"), "?"},  // fullwidth: no look-alike substitute
        {QStringLiteral("a") + high + QStringLiteral("b"), "a?b"},
        {QStringLiteral("a") + low + QStringLiteral("b"), "a?b"},
        {QStringLiteral("ab") + high, "ab?"},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), "a?b"},
        {QString(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Compared as hex, so a failure shows byte values and not unreadable characters.
        EXPECT_EQ(EncodeCp1250(c.text).toHex(' ').toStdString(), c.expected.toHex(' ').toStdString());
    }
}

// Every misuse must surface in Finish(), never as a crash or a broken file.
TEST(PdfReportPage, AFailedCallStopsThePageAndFinishReportsIt)
{
    struct Case {
        const char* name;
        // Makes exactly one wrong call, on a page that has had no other calls.
        std::function<void(PdfReportPage&)> misuse;
    };
    const Case cases[] = {
        {"text before any font", [](PdfReportPage& p) { p.PutText(20, 20, QStringLiteral("x")); }},
        {"unknown font name", [](PdfReportPage& p) { p.RegisterFont("Comic-Sans"); }},
        {"font never registered", [](PdfReportPage& p) { p.SetFont(5, 12); }},
        {"font size zero", [](PdfReportPage& p) { p.SetFont(p.RegisterFont("Courier"), 0); }},
        {"negative line width", [](PdfReportPage& p) { p.PutLine(0, 0, 10, 10, -1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new page for each case, because a failure sticks to the page it happened on.
        PdfReportPage page(SampleInfo());
        c.misuse(page);
        // Calls after the failure do nothing.
        const int font = page.RegisterFont("Helvetica-Bold");
        // The font number comes from a call made after the failure; the tests need no particular
        // value, only that passing it on does no harm.
        page.SetFont(font, 12);
        page.PutText(20, 20, QStringLiteral("x"));
        page.PutLine(20, 20, 30, 30, 1);
        // The later calls are all valid, so a page that forgot its first error would finish here
        // and fail the test.
        EXPECT_FALSE(page.Finish().has_value());
        EXPECT_FALSE(page.errorText().isEmpty());
    }
}


// A whole graded report, as the pupil's file holds it.
TEST(GradedReport, ReadsBackAsOnePageWithEveryLineInOrder)
{
    SheetSnapshot sheet;
    // Fixed exercises make the verdicts predictable; 4956 is the right result of the first
    // addition. Boxes not filled in below stay empty, as if the pupil had skipped them.
    sheet.exercises = test::FixedExercises();
    sheet.answers[0].result = "4956";                                 // the first addition
    // The line breaks come back as single blanks and the emoji as "?", which gives the line
    // "Postopek: 690 0 2415 ?" looked for below.
    sheet.answers[4].partials = QString::fromUtf8("690\n0\n2415 😀");  // the first multiplication
    sheet.pupilName = QString::fromUtf8("Žan Čebašek 5.a");
    sheet.solvingTime = "0:12:34";

    // No scale is passed, so the default one applies. The date has no fixed offset and follows the
    // machine's time zone, which is why it is not checked here.
    const GradingRun run = MakeGradedReport(sheet, QStringLiteral("kvizomat"),
                                            QDateTime(QDate(2026, 12, 17), QTime(10, 11, 12)));
    ASSERT_TRUE(run.pdf.has_value()) << run.error.toStdString();
    EXPECT_EQ(QpdfCheck(*run.pdf).toStdString(), "");

    std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(run.pdf->constData(), static_cast<int>(run.pdf->size())));
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pages(), 1);
    // Declared after doc, so the page is destroyed before the document it belongs to.
    std::unique_ptr<poppler::page> page(doc->create_page(0));
    EXPECT_NEAR(page->page_rect().width(), 842, 0.5);
    EXPECT_NEAR(page->page_rect().height(), 595, 0.5);
    const std::vector<poppler::font_info> fonts = doc->fonts();
    EXPECT_EQ(fonts.size(), 3u);
    for (const poppler::font_info& f : fonts)
        EXPECT_FALSE(f.is_embedded()) << f.name();
    EXPECT_EQ(Utf8(doc->info_key("Title")), "kvizomat");
    EXPECT_EQ(Utf8(doc->info_key("Producer")), "fpGUI Toolkit 1.4.1");

    const std::string text = Utf8(page->text());
    // Each search starts where the previous line was found, so a line that is present but stands
    // too early counts as missing.
    std::size_t at = 0;
    for (const char* line : {"Osnovne racunske operacije z naravnimi stevili", "Žan Čebašek 5.a", "Sestevanje",
                             "Odgovor 4956 je pravilen", "Odstevanje", "Mnozenje", "Postopek: 690 0 2415 ?", "Deljenje",
                             "Pravilnih: ", "Ocena: ", "Cas resevanja: 0:12:34", "Kriterij ocenjevanja: "}) {
        const std::size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << text;
        at = found;
    }
}

}  // namespace
}  // namespace kvizomat
