// SPDX-License-Identifier: GPL-3.0-or-later
// PDF files: the cheap refusals first, then the words of the one page with
// their boxes (PdfText.h). Opening a file is the platform's
// (PageExtractionPosix.cpp, PageExtractionWindows.cpp).
#include "PageExtraction.h"

#include "PageExtractionPlatform.h"
#include "PdfText.h"

namespace kvizomat::reader {

namespace refusal {

QString TooLarge()
{
    return QStringLiteral("datoteka je večja od 1 MiB");
}
QString Unreadable()
{
    return QStringLiteral("datoteke ni mogoče prebrati");
}
QString NoPermission()
{
    return QStringLiteral("datoteke ni mogoče prebrati: ni dovoljenja za branje");
}
QString NotRegular()
{
    return QStringLiteral("ni navadna datoteka");
}

}  // namespace refusal

namespace {

QString EmptyReason()
{
    return QStringLiteral("prazna datoteka");
}
QString DamagedReason()
{
    return QStringLiteral("datoteka je poškodovana ali ni PDF");
}
QString EncryptedReason()
{
    return QStringLiteral("PDF je šifriran");
}
QString PagesReason()
{
    return QStringLiteral("PDF nima natanko ene strani");
}

}  // namespace

QString VanishedReason()
{
    return QStringLiteral("datoteka je med branjem izginila");
}

QString OverviewExportReason()
{
    return QStringLiteral("pregled razreda, ki ga je shranil kvizomat-pregled");
}

void KeepPopplerReady()
{
    pdftext::KeepReady();
}

PageExtraction ExtractPageWords(const QByteArray& bytes)
{
    if (bytes.size() > kMaxReportBytes)
        return RefusedExtraction(refusal::TooLarge());
    if (bytes.isEmpty())
        return RefusedExtraction(EmptyReason());
    if (!bytes.startsWith("%PDF-"))
        return RefusedExtraction(DamagedReason());
    PageExtraction extraction;
    switch (pdftext::ReadWords(bytes, kMaxPageWords, extraction.words)) {
    case pdftext::Outcome::Damaged:
        return RefusedExtraction(DamagedReason());
    // The pupil's program never encrypts, so even a PDF that opens without a
    // password is not one of its reports.
    case pdftext::Outcome::Encrypted:
        return RefusedExtraction(EncryptedReason());
    case pdftext::Outcome::OverviewExport:
        return RefusedExtraction(OverviewExportReason());
    case pdftext::Outcome::NotOnePage:
        return RefusedExtraction(PagesReason());
    case pdftext::Outcome::TooManyWords:
        return RefusedExtraction(NotAReportReason());
    case pdftext::Outcome::Words:
        break;
    }
    constexpr double kMmPerPoint = 25.4 / 72.0;
    for (PageWord& w : extraction.words) {
        w.left *= kMmPerPoint;
        w.top *= kMmPerPoint;
        w.right *= kMmPerPoint;
        w.bottom *= kMmPerPoint;
    }
    return extraction;
}

}  // namespace kvizomat::reader
