// SPDX-License-Identifier: GPL-3.0-or-later
// The page's words through poppler's C++ front end.
#include "PdfText.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <mutex>

namespace kvizomat::reader::pdftext {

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
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.data()), static_cast<qsizetype>(text.size()));
}

class CppDocument final : public Document {
public:
    explicit CppDocument(std::unique_ptr<poppler::document> doc) : doc_(std::move(doc)) {}

    bool IsLocked() const override { return doc_->is_locked() || doc_->is_encrypted(); }
    QString Creator() const override { return FromUstring(doc_->info_key("Creator")); }
    int PageCount() const override { return doc_->pages(); }

    Page FirstPageWords(std::size_t maxWords, std::vector<PageWord>& words) const override
    {
        const std::unique_ptr<poppler::page> page(doc_->create_page(0));
        if (!page)
            return Page::Missing;
        const std::vector<poppler::text_box> boxes = page->text_list();
        if (boxes.size() > maxWords)
            return Page::TooManyWords;
        words.reserve(boxes.size());
        for (const poppler::text_box& box : boxes) {
            const poppler::rectf r = box.bbox();
            words.push_back({FromUstring(box.text()), r.left(), r.top(), r.right(), r.bottom()});
        }
        return Page::Read;
    }

private:
    std::unique_ptr<poppler::document> doc_;
};

}  // namespace

std::unique_ptr<Document> Open(const QByteArray& bytes)
{
    Quiet();
    std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(bytes.constData(), static_cast<int>(bytes.size())));
    if (!doc)
        return nullptr;
    return std::make_unique<CppDocument>(std::move(doc));
}

}  // namespace kvizomat::reader::pdftext
