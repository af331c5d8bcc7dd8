// SPDX-License-Identifier: GPL-3.0-or-later
// The page's words through poppler's Qt 6 front end, which converts the text
// itself (the Windows build has no iconv for the C++ front end).
#include "PdfText.h"

#include <poppler-qt6.h>

#include <QVariant>

#include <mutex>

namespace kvizomat::reader::pdftext {

namespace {

// poppler reports what it stumbles over in damaged files on standard error;
// the reader gives every such file one line of its own, so this is dropped.
void Quiet()
{
    static std::once_flag once;
    std::call_once(once, [] { Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant()); });
}

class QtDocument final : public Document {
public:
    explicit QtDocument(std::unique_ptr<Poppler::Document> doc) : doc_(std::move(doc)) {}

    bool IsLocked() const override { return doc_->isLocked() || doc_->isEncrypted(); }
    QString Creator() const override { return doc_->info(QStringLiteral("Creator")); }
    int PageCount() const override { return doc_->numPages(); }

    Page FirstPageWords(std::size_t maxWords, std::vector<PageWord>& words) const override
    {
        const std::unique_ptr<Poppler::Page> page = doc_->page(0);
        if (!page)
            return Page::Missing;
        const std::vector<std::unique_ptr<Poppler::TextBox>> boxes = page->textList();
        if (boxes.size() > maxWords)
            return Page::TooManyWords;
        words.reserve(boxes.size());
        for (const std::unique_ptr<Poppler::TextBox>& box : boxes) {
            const QRectF r = box->boundingBox();
            words.push_back({box->text(), r.left(), r.top(), r.right(), r.bottom()});
        }
        return Page::Read;
    }

private:
    std::unique_ptr<Poppler::Document> doc_;
};

}  // namespace

std::unique_ptr<Document> Open(const QByteArray& bytes)
{
    Quiet();
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::loadFromData(bytes);
    if (!doc)
        return nullptr;
    return std::make_unique<QtDocument>(std::move(doc));
}

}  // namespace kvizomat::reader::pdftext
