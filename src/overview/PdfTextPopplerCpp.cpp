// SPDX-License-Identifier: GPL-3.0-or-later
// The page's words through poppler's C++ front end.
#include "PdfText.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <memory>
#include <mutex>

namespace kvizomat::overview::pdftext {

namespace {

// poppler reports what it stumbles over in damaged files on standard error;
// the reader gives every such file one line of its own, so this is dropped.
void Quiet()
{
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr); });
}

// poppler's text is UTF-16 already: taken over as it is, with no detour
// through UTF-8 for each of a page's few hundred words.
QString FromUstring(const poppler::ustring& text)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.data()),
                              static_cast<qsizetype>(text.size()));
}

}  // namespace

void KeepReady()
{
    // poppler sets up its global tables when a document is opened and drops
    // them when the last one is closed; this one holds no pages, so poppler
    // keeps nothing of it but the open document.
    static const char kEmpty[] = "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                                 "2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n";
    Quiet();
    static const std::unique_ptr<poppler::document> held(
        poppler::document::load_from_raw_data(kEmpty, static_cast<int>(sizeof kEmpty - 1)));
}

Outcome ReadWords(const QByteArray& bytes, std::size_t maxWords, std::vector<PageWord>& words)
{
    Quiet();
    const std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(bytes.constData(), static_cast<int>(bytes.size())));
    // poppler gives a locked document for a password it lacks, so a file it
    // cannot open at all is damaged.
    if (!doc)
        return Outcome::Damaged;
    if (doc->is_locked() || doc->is_encrypted())
        return Outcome::Encrypted;
    // Before the pages: an overview of a large class has several.
    if (FromUstring(doc->info_key("Creator")) == OverviewCreator())
        return Outcome::OverviewExport;
    if (doc->pages() != 1)
        return Outcome::NotOnePage;
    const std::unique_ptr<poppler::page> page(doc->create_page(0));
    if (!page)
        return Outcome::Damaged;
    const std::vector<poppler::text_box> boxes = page->text_list();
    if (boxes.size() > maxWords)
        return Outcome::TooManyWords;
    words.reserve(boxes.size());
    for (const poppler::text_box& box : boxes) {
        const poppler::rectf r = box.bbox();
        words.push_back({FromUstring(box.text()), r.left(), r.top(), r.right(), r.bottom()});
    }
    return Outcome::Words;
}

}  // namespace kvizomat::overview::pdftext
