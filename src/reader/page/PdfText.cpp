// SPDX-License-Identifier: GPL-3.0-or-later
// The order in which a PDF is refused, whichever front end opened it.
#include "PdfText.h"

namespace kvizomat::reader::pdftext {

void KeepReady()
{
    // poppler sets up its global tables when a document is opened and drops
    // them when the last one is closed; this one holds no pages, so poppler
    // keeps nothing of it but the open document.
    static const QByteArray kEmpty("%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                                   "2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n");
    static const std::unique_ptr<Document> held = Open(kEmpty);
}

Outcome ReadWords(const QByteArray& bytes, std::size_t maxWords, std::vector<PageWord>& words)
{
    const std::unique_ptr<Document> doc = Open(bytes);
    // poppler gives a locked document for a password it lacks, so a file it
    // cannot open at all is damaged.
    if (!doc)
        return Outcome::Damaged;
    if (doc->IsLocked())
        return Outcome::Encrypted;
    // Before the pages: an overview of a large class has several.
    if (doc->Creator() == OverviewCreator())
        return Outcome::OverviewExport;
    if (doc->PageCount() != 1)
        return Outcome::NotOnePage;
    switch (doc->FirstPageWords(maxWords, words)) {
    case Document::Page::Missing:
        return Outcome::Damaged;
    case Document::Page::TooManyWords:
        return Outcome::TooManyWords;
    case Document::Page::Read:
        break;
    }
    return Outcome::Words;
}

}  // namespace kvizomat::reader::pdftext
