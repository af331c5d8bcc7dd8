// SPDX-License-Identifier: GPL-3.0-or-later
// The structural PDF read-back shared by the fuzz targets.
#include "FuzzSupport.h"

#include <QByteArrayView>
#include <QList>

namespace kvizomat::fuzz {

namespace {

// Skips PDF white space from pos on.
qsizetype SkipSpace(const QByteArray& s, qsizetype pos)
{
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\n' || s[pos] == '\r' || s[pos] == '\t'))
        ++pos;
    return pos;
}

// Reads an unsigned decimal number of at most ten digits at pos; -1 when
// there is none.
qint64 ReadNumber(const QByteArray& s, qsizetype& pos)
{
    // The value starts at -1 so that no digits at all can be told from a typed 0. The first digit
    // replaces it: "17" goes -1, 1, 17.
    qint64 value = -1;
    for (int digits = 0; pos < s.size() && s[pos] >= '0' && s[pos] <= '9'; ++digits, ++pos) {
        // An eleventh digit gives -1, with pos left on that digit. Ten digits, the width of an
        // xref offset, fit easily in qint64.
        if (digits == 10)
            return -1;
        value = (value < 0 ? 0 : value * 10) + (s[pos] - '0');
    }
    return value;
}

}  // namespace

// The checks run in the order a reader opens a file, and the first one that fails names the
// problem. Later steps rely on earlier ones, since pos moves from startxref to the table and on to
// the trailer.
std::string PdfStructureProblem(const QByteArray& pdf)
{
    if (!pdf.startsWith("%PDF-"))
        return "no %PDF- header";
    const QByteArray end = pdf.trimmed();
    if (!end.endsWith("%%EOF"))
        return "no %%EOF at the end";
    // The last startxref counts, because a PDF is read from its end.
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (startxref < 0)
        return "no startxref";
    qsizetype pos = SkipSpace(pdf, startxref + 9);
    const qint64 xrefAt = ReadNumber(pdf, pos);
    if (xrefAt < 0 || xrefAt >= pdf.size() || !pdf.mid(xrefAt).startsWith("xref"))
        return "startxref does not point at the xref table";

    pos = SkipSpace(pdf, static_cast<qsizetype>(xrefAt) + 4);
    int inUse = 0;
    // Subsections: "first count" followed by count 20-byte entries.
    while (pos < pdf.size() && pdf[pos] >= '0' && pdf[pos] <= '9') {
        const qint64 first = ReadNumber(pdf, pos);
        pos = SkipSpace(pdf, pos);
        const qint64 count = ReadNumber(pdf, pos);
        if (first < 0 || count < 0)
            return "broken xref subsection header";
        pos = SkipSpace(pdf, pos);
        for (qint64 k = 0; k < count; ++k) {
            // This comes before the entry is indexed, so entry[17] below always exists, even when
            // count is larger than the file.
            if (pos + 20 > pdf.size())
                return "xref table cut short";
            const QByteArray entry = pdf.mid(pos, 20);
            pos += 20;
            // An entry is ten offset digits, a space, five generation digits, a space, the letter
            // at index 17 and a two-byte line end.
            if (entry[17] == 'f')
                continue;
            if (entry[17] != 'n')
                return "xref entry is neither in use nor free";
            qsizetype p = 0;
            const qint64 offset = ReadNumber(entry, p);
            if (offset < 0 || offset >= pdf.size())
                return "xref offset outside the file";
            // Entries are numbered from first: in a subsection "0 3", k = 2 must point at "2 0
            // obj". Generation 0 is expected throughout.
            const QByteArray object = QByteArray::number(first + k) + " 0 obj";
            if (!pdf.mid(offset, object.size()).startsWith(object))
                return "xref offset of object " + std::to_string(first + k) + " misses it";
            ++inUse;
        }
    }
    if (inUse == 0)
        return "xref table holds no object";
    if (!pdf.mid(pos).trimmed().startsWith("trailer"))
        return "no trailer after the xref table";
    return {};
}

int PdfPageCount(const QByteArray& pdf)
{
    int pages = 0;
    const QByteArray marker("/Type /Page");
    for (qsizetype at = pdf.indexOf(marker); at >= 0; at = pdf.indexOf(marker, at + 1)) {
        const qsizetype after = at + marker.size();
        // A following 's' means a "/Type /Pages" tree node, which is not a page.
        if (after >= pdf.size() || pdf[after] != 's')
            ++pages;
    }
    return pages;
}

}  // namespace kvizomat::fuzz
