// SPDX-License-Identifier: GPL-3.0-or-later
// The one thing the reader asks of a PDF library: open the bytes, say whether
// they are locked or the overview's own export, and give the words of the one
// page with their boxes. Two libraries can answer it (poppler's C++ front end
// and its Qt 6 one); the build chooses one (PdfTextPopplerCpp.cpp or
// PdfTextPopplerQt.cpp), which opens a Document, and everything around it,
// the order of the refusals included, is here once.
#pragma once

#include "ReportPageParser.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace kvizomat::reader::pdftext {

enum class Outcome {
    Words,           // words holds the page's words
    Damaged,         // the library cannot open the file, or its page
    Encrypted,       // locked, or encrypted even without a password
    OverviewExport,  // a class overview kvizomat-pregled saved (its document information says so)
    NotOnePage,
    TooManyWords,  // more than kMaxPageWords: the words are not copied
};

// The creator kvizomat-pregled writes into the document information of the
// overviews it saves as PDF.
inline QString OverviewCreator()
{
    return QStringLiteral("kvizomat-pregled");
}

// A document the front end opened.
class Document {
public:
    virtual ~Document() = default;
    // Locked for a password it lacks, or encrypted even without one.
    virtual bool IsLocked() const = 0;
    virtual QString Creator() const = 0;
    virtual int PageCount() const = 0;
    enum class Page { Read, Missing, TooManyWords };
    // The first page's words with their boxes in points from the page's
    // top-left corner; none are copied when there are more than maxWords.
    virtual Page FirstPageWords(std::size_t maxWords, std::vector<PageWord>& words) const = 0;
};

// Defined by the front end: the document, or null when the library cannot
// open the bytes. Errors in damaged files are not printed.
std::unique_ptr<Document> Open(const QByteArray& bytes);

// Sets up the library's global tables once and keeps them for the process.
void KeepReady();

// The page's words with their boxes in points from the page's top-left
// corner, or why there are none.
Outcome ReadWords(const QByteArray& bytes, std::size_t maxWords, std::vector<PageWord>& words);

}  // namespace kvizomat::reader::pdftext
