// SPDX-License-Identifier: GPL-3.0-or-later
// The page's words through poppler's Qt 6 front end, which converts the text
// itself (the Windows build has no iconv for the C++ front end).
#include "PdfText.h"

#include <poppler-qt6.h>

#include <QVariant>

#include <memory>
#include <mutex>

namespace kvizomat::overview::pdftext {

namespace {

// poppler reports what it stumbles over in damaged files on standard error;
// the reader gives every such file one line of its own, so this is dropped.
void Quiet()
{
    static std::once_flag once;
    std::call_once(once, [] { Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant()); });
}

}  // namespace

void KeepReady()
{
    // poppler sets up its global tables when a document is opened and drops
    // them when the last one is closed; this one holds no pages, so poppler
    // keeps nothing of it but the open document.
    static const QByteArray kEmpty("%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                                   "2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n");
    Quiet();
    static const std::unique_ptr<Poppler::Document> held = Poppler::Document::loadFromData(kEmpty);
}

Outcome ReadWords(const QByteArray& bytes, std::size_t maxWords, std::vector<PageWord>& words)
{
    Quiet();
    const std::unique_ptr<Poppler::Document> doc = Poppler::Document::loadFromData(bytes);
    // poppler gives a locked document for a password it lacks, so a file it
    // cannot open at all is damaged.
    if (!doc)
        return Outcome::Damaged;
    if (doc->isLocked() || doc->isEncrypted())
        return Outcome::Encrypted;
    // Before the pages: an overview of a large class has several.
    if (doc->info(QStringLiteral("Creator")) == OverviewCreator())
        return Outcome::OverviewExport;
    if (doc->numPages() != 1)
        return Outcome::NotOnePage;
    const std::unique_ptr<Poppler::Page> page = doc->page(0);
    if (!page)
        return Outcome::Damaged;
    const std::vector<std::unique_ptr<Poppler::TextBox>> boxes = page->textList();
    if (boxes.size() > maxWords)
        return Outcome::TooManyWords;
    words.reserve(boxes.size());
    for (const std::unique_ptr<Poppler::TextBox>& box : boxes) {
        const QRectF r = box->boundingBox();
        words.push_back({box->text(), r.left(), r.top(), r.right(), r.bottom()});
    }
    return Outcome::Words;
}

}  // namespace kvizomat::overview::pdftext
