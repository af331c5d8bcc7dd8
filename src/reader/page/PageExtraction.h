// SPDX-License-Identifier: GPL-3.0-or-later
// A PDF file's one page as words with their boxes, or the reason the file was
// refused. Files that cannot be a report are refused before any text is
// extracted: too large, more or fewer than one page, encrypted. The overview
// runs this in its reader process (ReaderProcess.h), so a file built to take
// gigabytes or minutes costs it no more than the reader's limits.
#pragma once

#include "ReportPageParser.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace kvizomat::reader {

// A report is a few kilobytes; anything over this is something else.
constexpr qint64 kMaxReportBytes = 1024 * 1024;

// A page with more words than this is no report; stops a page of a million
// words from filling memory on either side of the worker's pipe.
constexpr std::size_t kMaxPageWords = 20000;

// What poppler finds on a file's one page: its words, or why the file was
// refused before any page step.
struct PageExtraction {
    std::vector<PageWord> words;
    QString reason;  // empty when words holds the page
    // What the system records of the file that was opened, not of its name:
    // the account that owns it (its name, or its number where it has none)
    // and when it was last written, in milliseconds since the epoch (0: not
    // known, as for bytes that came from no file).
    QString owner;
    qint64 modifiedMs = 0;
};

// A file refused for the reason given.
inline PageExtraction RefusedExtraction(QString reason)
{
    PageExtraction refused;
    refused.reason = std::move(reason);
    return refused;
}

// poppler sets up its global tables (built-in fonts, encodings: about as
// much work as reading a report's page) when a document is opened and drops
// them when the last one is closed. A process reading one file after another
// calls this once, and they are set up once.
void KeepPopplerReady();

PageExtraction ExtractPageWords(const QByteArray& bytes);
// The file at the path's bytes: only a regular file, opened without blocking,
// so a FIFO or a device behind a link named ".pdf" is refused, not waited on.
PageExtraction ExtractFileWords(const QByteArray& nativePath);

// A file gone between the folder's listing and its reading.
QString VanishedReason();
// A PDF of the class overview that kvizomat-pregled saved itself.
QString OverviewExportReason();

}  // namespace kvizomat::reader
