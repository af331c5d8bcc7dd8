// SPDX-License-Identifier: GPL-3.0-or-later
// Fixtures for the overview tests: files on disk, regional settings for one
// report, and PDFs that are not reports.
#pragma once

#include "reader/worker/ReaderProcess.h"
#include "ReportMaker.h"
#include "support/DefaultLocale.h"
#include "support/QtPrinting.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <hpdf.h>

#include <gtest/gtest.h>

#include <memory>

namespace kvizomat::test {

#ifdef KVIZOMAT_READER_PROGRAM
// The PDFs are read by the worker built beside the program. Made absolute
// before any test changes the working folder: on Windows the build's path
// (/work/...) has no drive and would otherwise be looked for on the drive of
// whatever folder is current.
inline const bool kReaderProgramSet = [] {
    reader::SetReaderProgram(QFileInfo(QStringLiteral(KVIZOMAT_READER_PROGRAM)).absoluteFilePath());
    return true;
}();
#endif

inline MadeReport MakeReportIn(const QLocale& locale, const ReportOrder& order)
{
    const ScopedDefaultLocale scoped(locale);
    return MakeReport(order);
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A PDF of the given pages, each with one line of text in Helvetica, and
// the creator in its document information when one is given.
inline QByteArray OtherPdf(const QStringList& pageTexts, const char* creator = nullptr)
{
    const std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, decltype(&HPDF_Free)> doc(HPDF_New(nullptr, nullptr),
                                                                                     &HPDF_Free);
    if (creator)
        HPDF_SetInfoAttr(doc.get(), HPDF_INFO_CREATOR, creator);
    HPDF_Font font = HPDF_GetFont(doc.get(), "Helvetica", nullptr);
    for (const QString& text : pageTexts) {
        HPDF_Page page = HPDF_AddPage(doc.get());
        HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_LANDSCAPE);
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, font, 12);
        HPDF_Page_TextOut(page, 57, 500, text.toLatin1().constData());
        HPDF_Page_EndText(page);
    }
    HPDF_SaveToStream(doc.get());
    QByteArray bytes(static_cast<qsizetype>(HPDF_GetStreamSize(doc.get())), '\0');
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    HPDF_ReadFromStream(doc.get(), reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    return bytes;
}

// Encrypted fixtures come from qpdf, a Linux program: the Windows build of
// the tests, run under Wine, cannot start it, and neither libharu nor poppler
// encrypts a PDF that is already written.
#if defined(_WIN32)
inline constexpr bool kQpdfRuns = false;
#else
inline constexpr bool kQpdfRuns = true;
#endif
inline constexpr const char* kNoQpdf = "qpdf (a Linux program) makes the encrypted fixture; Windows cannot run it";

// The PDF encrypted by qpdf with AES-256; an empty user password opens it
// without asking, as a PDF that only forbids printing or copying does.
inline QByteArray Encrypted(const QByteArray& pdf, const QString& userPassword)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.pdf"));
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    WriteFile(in, pdf);
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), userPassword, QStringLiteral("owner"),
                                        QStringLiteral("256"), QStringLiteral("--"), in, out});
    // A qpdf that never started has exit code 0 too.
    EXPECT_TRUE(qpdf.waitForFinished()) << "qpdf: " << qpdf.errorString().toStdString();
    EXPECT_EQ(qpdf.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(qpdf.exitCode(), 0) << qpdf.readAllStandardError().toStdString();
    return ReadFile(out);
}

}  // namespace kvizomat::test
