// SPDX-License-Identifier: GPL-3.0-or-later
#include "OverviewExport.h"

#include "reader/class/ClassSummary.h"
#include "reader/class/MoodleExport.h"
#include "reader/class/PupilErrors.h"
#include "reader/class/RecordColumns.h"
#include "reader/page/PdfText.h"
#include "files/DurableWrite.h"
#include "OverviewCommandLine.h"
#include "OverviewDialogs.h"
#include "OverviewPage.h"
#include "ReportTableModel.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QPdfWriter>
#include <QStatusBar>

#include <algorithm>

namespace kvizomat::teacher {

namespace {

// Turns the class shown in the window into output: a CSV of the visible rows, a grades CSV for
// Moodle, a PDF or a printout. The three file exports hand Save a NewFile of callbacks, and Save
// runs them in a fixed order: the teacher picks a name, the bytes are made, the file is written,
// then its folder is remembered and the status bar tells of it. The callbacks run before Save
// returns, so they may hold references to the caller's locals. Pdf and Print share PageOf, which
// gathers the texts that PaintOverviewPages draws.
const QString kExportFolderKey = QStringLiteral("exportFolder");

// "pregled razreda.csv" in the folder, or "pregled razreda 2.csv" and so on
// when that is taken.
QString FreeName(const QString& folder, const QString& suffix)
{
    const QDir dir(folder);
    QString path = dir.filePath(QStringLiteral("pregled razreda.") + suffix);
    // exists() follows links, so a link whose target is gone counts as absent; the isSymLink test
    // keeps such a name from being proposed as free. With the plain name and number 2 taken, the
    // loop stops at number 3.
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = dir.filePath(QStringLiteral("pregled razreda %1.").arg(n) + suffix);
    return path;
}

// The chosen name, with the suffix added when it has none.
QString WithSuffix(const QString& path, const QString& suffix)
{
    // "ocene" becomes "ocene.csv", while a name that already has a suffix, such as "ocene.txt",
    // stays as typed.
    return QFileInfo(path).suffix().isEmpty() ? path + u'.' + suffix : path;
}

// On paper in black the sign alone marks a weak share, so the page explains it.
bool AnyWeakShare(const std::vector<const reader::ReportRecord*>& records)
{
    // One weak share in one record is enough, and the search ends there.
    return std::any_of(records.begin(), records.end(), [](const reader::ReportRecord* r) {
        for (std::size_t op = 0; op < reader::kOperationCount; ++op)
            if (reader::WeakOperation(*r, static_cast<reader::Operation>(op)))
                return true;
        return false;
    });
}

}  // namespace

QStringList MissingLines(const reader::ClassList* list, const std::vector<reader::ClassListPupil>& missing)
{
    // Tested before the empty vector: without a class list nobody is known to be missing, and the
    // next test would claim that all had handed in.
    if (!list)
        return {QStringLiteral("Seznam razreda ni odprt.")};
    if (missing.empty())
        return {QStringLiteral("Vsi s seznama so oddali.")};
    QStringList lines;
    for (const reader::ClassListPupil& p : missing)
        lines << reader::ListedName(p);
    return lines;
}

QString ExportFolder(const OverviewDialogs& dialogs, const QStringList& folders)
{
    // Canonical paths have links and ".." resolved, so a folder reached by two routes compares
    // equal. A folder that does not exist gives an empty text and is left out.
    QStringList read;
    for (const QString& f : folders)
        if (const QString canonical = QFileInfo(f).canonicalFilePath(); !canonical.isEmpty())
            read << canonical;
    const auto isRead = [&read](const QString& folder) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        return std::any_of(read.begin(), read.end(), [&canonical](const QString& r) {
            // The added slash ends the folder's name: with "/sola/8a" being read, "/sola/8a/maj"
            // lies inside it but "/sola/8ab" does not. A root already ends in a slash and gets no
            // second one.
            return canonical == r || canonical.startsWith(r.endsWith(u'/') ? r : r + u'/');
        });
    };
    const QString documents = dialogs.DocumentsFolder();
    // Listed in order of preference, and the first that passes wins. With nothing remembered the
    // first text is empty and is passed over.
    for (const QString& candidate : {dialogs.Remembered(kExportFolderKey).toString(), documents, QDir::homePath()})
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir() && !isRead(candidate))
            return candidate;
    return documents.isEmpty() ? QDir::homePath() : documents;
}

bool OverviewExport::Save(const QStringList& folders, const NewFile& file)
{
    QString path = file.choose(FreeName(ExportFolder(dialogs_, folders), file.suffix));
    // An empty path means the teacher cancelled: no bytes are made, no message appears and the
    // remembered folder stays as it was.
    if (path.isEmpty())
        return false;
    path = WithSuffix(path, file.suffix);
    // Must come after choose, because the bytes callback of Grades reads the choice that its
    // choose callback stored.
    const std::optional<QByteArray> bytes = file.bytes();
    if (!bytes) {
        // Csv and Grades always return bytes, so they leave cannotMake empty; Pdf is the one that
        // can get here.
        dialogs_.ShowError(&window_, file.cannotMake);
        return false;
    }
    const WriteResult written = WriteNewFile(path, *bytes, file.notSaved);
    if (!written.ok) {
        dialogs_.ShowError(&window_, written.errorText);
        return false;
    }
    // Reached only after a successful write, so a failed export does not change the folder
    // proposed next time. It is the folder the teacher ended up in, not the one proposed.
    dialogs_.Remember(kExportFolderKey, QFileInfo(path).absolutePath());
    window_.statusBar()->showMessage(file.saved(QDir::toNativeSeparators(path)));
    return true;
}

void OverviewExport::Csv(const ShownClass& shown)
{
    // With no visible rows the teacher is not even asked for a name.
    if (shown.rows->rowCount() == 0)
        return;
    Save(shown.folders,
         {.suffix = QStringLiteral("csv"),
          .choose = [this](const QString& proposed) { return dialogs_.ChooseCsvFile(&window_, proposed); },
          .bytes = [&shown]() -> std::optional<QByteArray> {
              // What the teacher sees: the rows the filter lets through, in the order shown.
              QStringList names;
              // Filled in step with names: the entries at the same position in both lists belong
              // to the same pupil.
              QStringList classes;
              for (const reader::ClassListPupil& p : shown.missing) {
                  names << p.name;
                  classes << p.className;
              }
              return reader::CsvBytes(shown.rows->VisibleRecords(), names, classes);
          },
          .cannotMake = {},
          .notSaved = CsvNotSavedText(),
          .saved = [](const QString& path) { return QStringLiteral("CSV je shranjen v »%1«.").arg(path); }});
}

void OverviewExport::Grades(const ShownClass& shown)
{
    if (!shown.classList) {
        dialogs_.ShowError(&window_, QStringLiteral("Za izvoz v spletno učilnico najprej odprite seznam razreda "
                                                    "(»Seznam razreda …«) z e-pošto ali uporabniškimi imeni učencev."));
        return;
    }
    // These two live outside the callbacks because they carry results between them: choose fills
    // chosen, bytes reads it and fills moodle, and the status line and the closing message read
    // moodle.
    std::optional<OverviewDialogs::GradesFile> chosen;
    reader::MoodleExport moodle;
    const bool saved = Save(shown.folders,
                            {.suffix = QStringLiteral("csv"),
                             .choose =
                                 [this, &chosen](const QString& proposed) {
                                     // On cancel chosen stays empty and the empty path makes Save
                                     // stop, so the bytes callback can read chosen without testing
                                     // it.
                                     chosen = dialogs_.ChooseGradesFile(&window_, proposed);
                                     return chosen ? chosen->path : QString();
                                 },
                             .bytes = [&]() -> std::optional<QByteArray> {
                                 // Every attempt of the class shown: the export takes each pupil's latest.
                                 std::vector<const reader::ReportRecord*> records;
                                 // Walks the model's rows, not the proxy's, so attempts hidden by
                                 // the latest-only choice are included. The row is therefore a
                                 // model row, the numbering that both InChosenClass and Records
                                 // take.
                                 for (int row = 0; row < shown.model->rowCount(); ++row)
                                     if (shown.rows->InChosenClass(row))
                                         records.push_back(&shown.model->Records()[static_cast<std::size_t>(row)]);
                                 moodle = reader::MoodleCsv(*shown.classList, records,
                                                            chosen->grades ? reader::MoodleGrade::Grade
                                                                           : reader::MoodleGrade::Percent);
                                 return moodle.bytes;
                             },
                             .cannotMake = {},
                             .notSaved = QStringLiteral("Ocene niso bile shranjene v »%1«: %2"),
                             .saved =
                                 [&moodle](const QString& path) {
                                     // Both values go into one arg call, so a "%2" that happens to
                                     // stand in the path is not replaced by the count.
                                     return QStringLiteral("Ocene za spletno učilnico so shranjene v »%1« (%2).")
                                         .arg(path, reader::PupilsCounted(moodle.exported));
                                 }});
    // Who is not in the file must not go unnoticed.
    if (saved && !moodle.leftOut.isEmpty())
        dialogs_.ShowError(&window_, QStringLiteral("V izvozu za spletno učilnico ni teh učencev:\n")
                                         + moodle.leftOut.join(u'\n'));
}

void OverviewExport::Pdf(const ShownClass& shown)
{
    Save(shown.folders,
         {.suffix = QStringLiteral("pdf"),
          .choose = [this](const QString& proposed) { return dialogs_.ChoosePdfFile(&window_, proposed); },
          .bytes = [this, &shown]() -> std::optional<QByteArray> {
              // The PDF is built in memory, so a painting failure ends the export before any file
              // is written.
              QBuffer buffer;
              buffer.open(QIODevice::WriteOnly);
              {
                  // The inner block destroys the writer before the buffer's bytes are taken.
                  QPdfWriter pdf(&buffer);
                  pdf.setTitle(QStringLiteral("Pregled razreda"));
                  // How the next reading of a folder that holds it knows it as the
                  // overview's own, not a broken report.
                  pdf.setCreator(reader::pdftext::OverviewCreator());
                  if (!PaintOverviewPages(pdf, PageOf(shown, QStringLiteral("Shranjeno"))))
                      return std::nullopt;
              }
              return buffer.data();
          },
          .cannotMake = QStringLiteral("Pregleda ni bilo mogoče pripraviti kot PDF."),
          .notSaved = QStringLiteral("PDF ni bil shranjen v »%1«: %2"),
          .saved = [](const QString& path) { return QStringLiteral("PDF je shranjen v »%1«.").arg(path); }});
}

void OverviewExport::Print(const ShownClass& shown)
{
    // Built once, before dialogs_.Print runs, so the time on the paper is from that moment and the
    // callback only paints.
    const OverviewPage page = PageOf(shown, QStringLiteral("Natisnjeno"));
    if (!dialogs_.Print(&window_, [&page](QPagedPaintDevice& device) { return PaintOverviewPages(device, page); }))
        dialogs_.ShowError(&window_, QStringLiteral("Pregleda ni bilo mogoče natisniti."));
}

// The page says what it shows: the folders, the class, whether each pupil
// counts once, and when it was made.
OverviewPage OverviewExport::PageOf(const ShownClass& shown, const QString& madeWord) const
{
    OverviewPage page;
    QStringList folders;
    for (const QString& f : shown.folders)
        folders << QDir::toNativeSeparators(f);
    page.heading = QStringLiteral("Pregled razreda");
    page.details << (shown.folders.size() > 1 ? QStringLiteral("Mape: ") : QStringLiteral("Mapa: "))
                        + folders.join(QStringLiteral(", "));
    // The test for no value comes first, since the other two cases read the text through the
    // optional.
    page.details << QStringLiteral("Razred: ")
                        + (!shown.chosenClass             ? QStringLiteral("vsi razredi")
                           : shown.chosenClass->isEmpty() ? QStringLiteral("brez razreda")
                                                          : *shown.chosenClass);
    page.details << (shown.latestOnly ? QStringLiteral("Samo zadnji poskus vsakega učenca")
                                      : QStringLiteral("Vsi poskusi vsakega učenca"));
    // The quotes keep "ob" from being read as format letters. The hour has no leading zero but the
    // minutes do, as in 9:07.
    page.details << madeWord + u' ' + dialogs_.Now().toString(QStringLiteral("d. M. yyyy 'ob' H:mm"));
    page.summary = shown.summary;
    const ReportSortProxy& rows = *shown.rows;
    // Headers and cells are read through the proxy as displayed text, so the paper has the
    // window's filter and sort order.
    for (int c = 0; c < rows.columnCount(); ++c)
        page.headers << rows.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rows.columnCount(); ++c)
            cells << rows.index(r, c).data().toString();
        page.rows << cells;
    }
    // The notes draw on the visible records alone, so the explained sign and the tallied errors
    // belong to the rows in the table above.
    const std::vector<const reader::ReportRecord*> visible = rows.VisibleRecords();
    if (AnyWeakShare(visible))
        page.notes << QStringLiteral("%1: delež točk računske operacije pod mejo za oceno zadostno.")
                          .arg(reader::WeakMark().trimmed());
    // Without this test, the line saying that no class list is open would be printed after "Niso
    // oddali".
    if (shown.classList)
        page.notes << QStringLiteral("Niso oddali: ")
                          + MissingLines(shown.classList, shown.missing).join(QStringLiteral(", "));
    const std::vector<reader::ErrorTally> tallies = reader::TallyErrors(visible);
    if (!tallies.empty()) {
        page.notes << QStringLiteral("Se ujema z napako v postopku:");
        for (const reader::ErrorTally& tally : tallies)
            page.notes << reader::TallyText(tally);
    }
    // Only the pointers are copied, so the charts must live until the page is painted.
    page.grades = shown.grades;
    page.operations = shown.operations;
    return page;
}

}  // namespace kvizomat::teacher
