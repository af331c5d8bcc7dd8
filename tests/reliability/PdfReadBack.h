// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a saved report back with poppler: how many pages it has and the
// text of its first page.
#pragma once

#include <QByteArray>
#include <QString>

#include <poppler-document.h>
#include <poppler-page.h>

#include <memory>
#include <vector>

namespace kvizomat::test {

struct ReadBack {
    int pages = 0;  // 0 also when poppler cannot open the bytes
    QString text;   // of the first page, in reading order
};

inline ReadBack ReadPdfBytes(const QByteArray& bytes)
{
    std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(bytes.constData(), static_cast<int>(bytes.size())));
    if (!doc)
        return {};
    ReadBack out;
    out.pages = doc->pages();
    if (out.pages > 0) {
        const std::unique_ptr<poppler::page> page(doc->create_page(0));
        const std::vector<char> utf8 = page->text().to_utf8();
        out.text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }
    return out;
}

}  // namespace kvizomat::test
