// SPDX-License-Identifier: GPL-3.0-or-later
// Small PDF files built to cost a reader gigabytes or minutes: each is a
// valid-looking one-page PDF of under 1 MiB.
#pragma once

#include <QByteArray>
#include <QList>

#include <utility>

#include <zlib.h>

#include <gtest/gtest.h>

namespace kvizomat::test {

// Objects numbered from 1 in the order given, with a classic xref table.
inline QByteArray PdfOf(const QList<QByteArray>& objects)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    const qint64 count = objects.size() + 1;
    pdf += "xref\n0 " + QByteArray::number(count) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(count) + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref)
           + "\n%%EOF\n";
    return pdf;
}

inline QByteArray Stream(const QByteArray& dictionary, const QByteArray& data)
{
    return "<< " + dictionary + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// Bytes that repeat: the head, the unit `times` over, then the tail.
struct Repeating {
    QByteArray head;
    QByteArray unit;
    qint64 times = 0;
    QByteArray tail;

    QByteArray Bytes() const
    {
        QByteArray out = head;
        out.reserve(head.size() + unit.size() * times + tail.size());
        for (qint64 i = 0; i < times; ++i)
            out += unit;
        return out + tail;
    }
};

// `data` in zlib's own format, as /FlateDecode reads it, built without
// compressing every repeat: after a full flush deflate starts afresh, so
// each repeat of the unit compresses to the same bytes. Deflating the
// result again gives a bomb of gigabytes in kilobytes, never held whole.
inline Repeating Deflated(const Repeating& data)
{
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray block(4096, '\0');
    auto run = [&](const QByteArray& in, int flush) {
        QByteArray out;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        z.avail_in = static_cast<uInt>(in.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(block.data());
            z.avail_out = static_cast<uInt>(block.size());
            deflate(&z, flush);
            out.append(block.constData(), block.size() - static_cast<qsizetype>(z.avail_out));
        } while (z.avail_out == 0);
        return out;
    };
    Repeating out;
    out.head = QByteArray("\x78\xda", 2) + run(data.head, Z_FULL_FLUSH);
    if (data.times > 0) {
        out.head += run(data.unit, Z_FULL_FLUSH);  // the first may differ
        out.unit = run(data.unit, Z_FULL_FLUSH);   // every later one is this
        out.times = data.times - 1;
    }
    out.tail = run(data.tail, Z_FINISH);
    deflateEnd(&z);

    uLong checksum = adler32(1, reinterpret_cast<const Bytef*>(data.head.constData()),
                             static_cast<uInt>(data.head.size()));
    const uLong unitChecksum = adler32(1, reinterpret_cast<const Bytef*>(data.unit.constData()),
                                       static_cast<uInt>(data.unit.size()));
    for (qint64 i = 0; i < data.times; ++i)
        checksum = adler32_combine(checksum, unitChecksum, data.unit.size());
    checksum = adler32(checksum, reinterpret_cast<const Bytef*>(data.tail.constData()),
                       static_cast<uInt>(data.tail.size()));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.tail += static_cast<char>((checksum >> shift) & 0xff);
    return out;
}

// A zlib stream of `gibibytes` GiB of zeros inside another one: kilobytes
// of file.
inline QByteArray TwiceDeflatedZeros(qint64 gibibytes)
{
    const Repeating inner = Deflated(Repeating{{}, QByteArray(1024 * 1024, '\0'), gibibytes * 1024, {}});
    // Whole GiB of the inner stream are the outer stream's unit.
    return Deflated(
               Repeating{inner.head, inner.unit.repeated(1024), gibibytes - 1, inner.unit.repeated(1023) + inner.tail})
        .Bytes();
}

// `rows` rows of a thousand words each, deflated.
inline QByteArray WordsDeflated(int rows)
{
    const QByteArray row = QByteArray("(a) Tj 0.8 0 Td\n").repeated(1000) + "-800 -0.5 Td\n";
    return Deflated(Repeating{"BT /F1 0.4 Tf 20 580 Td\n", row.repeated(10), rows / 10, "ET"}).Bytes();
}

// A page whose content stream is `content`, with Helvetica as F1 and the
// given extra resources.
inline QList<QByteArray> PageObjects(const QByteArray& contentStream, const QByteArray& resources = {})
{
    return {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 842 595] /Contents 4 0 R /Resources << /Font << /F1 "
            "5 0 R >> "
                + resources + " >> >>",
            contentStream, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
}

// A page that draws a word in F1, the font given as object 5, with the
// objects from 6 on after it.
inline QList<QByteArray> PageInFont(const QByteArray& font, const QList<QByteArray>& more,
                                    const QByteArray& word = "(a)")
{
    QList<QByteArray> objects = PageObjects(Stream({}, "BT /F1 12 Tf 20 500 Td " + word + " Tj ET"));
    objects.back() = font;
    return objects + more;
}

// An embedded font program that inflates to a gigabyte, as the font
// `subtype` with its program under `key` in the descriptor (object 6).
inline QByteArray FontBomb(const QByteArray& subtype, const QByteArray& key, const QByteArray& programDictionary)
{
    return PdfOf(
        PageInFont("<< /Type /Font /Subtype /" + subtype
                       + " /BaseFont /Bomba /FirstChar 97 /LastChar 97 /Widths [500] /FontDescriptor 6 0 R >>",
                   {"<< /Type /FontDescriptor /FontName /Bomba /Flags 32 /FontBBox [0 0 1000 1000] /ItalicAngle 0 "
                    "/Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /"
                        + key + " 7 0 R >>",
                    Stream(programDictionary + " /Filter [/FlateDecode /FlateDecode]", TwiceDeflatedZeros(1))}));
}

// Form XObjects that each draw the next one ten times, twelve deep: a
// hundred thousand million words, read for hours.
inline QByteArray XObjectFanOut()
{
    QList<QByteArray> objects = PageObjects(Stream({}, "/X6 Do"), "/XObject << /X6 6 0 R >>");
    constexpr int kDepth = 12;
    for (int level = 0; level < kDepth; ++level) {
        const int self = 6 + level;
        const QByteArray next = QByteArray::number(self + 1);
        const QByteArray body = level + 1 < kDepth ? QByteArray("/N Do ").repeated(10)
                                                   : QByteArray("BT /F1 12 Tf (a) Tj ET");
        const QByteArray resources = level + 1 < kDepth ? "/Resources << /XObject << /N " + next + " 0 R >> >>"
                                                        : "/Resources << /Font << /F1 5 0 R >> >>";
        objects << Stream("/Type /XObject /Subtype /Form /BBox [0 0 842 595] " + resources, body);
    }
    return PdfOf(objects);
}

// A classic cross-reference table and its trailer that claim 2^25 entries
// for the six the file has.
inline QByteArray HugeXrefTable()
{
    QByteArray pdf = PdfOf(PageObjects(Stream({}, "BT /F1 12 Tf 20 500 Td (a) Tj ET")));
    return pdf.replace("xref\n0 6\n", "xref\n0 33554432\n").replace("/Size 6 ", "/Size 33554432 ");
}

struct HostilePdf {
    const char* name;
    QByteArray bytes;
};

// The files of the attack, each under 1 MiB.
inline QList<HostilePdf> HostilePdfs()
{
    QList<HostilePdf> out;
    // A million and five million words on the page, deflated.
    out.push_back({"besede.pdf", PdfOf(PageObjects(Stream("/Filter /FlateDecode", WordsDeflated(1000))))});
    out.push_back({"besede-5m.pdf", PdfOf(PageObjects(Stream("/Filter /FlateDecode", WordsDeflated(5000))))});

    // 16 GiB and 256 GiB of zeros behind two layers of deflate in the content stream.
    for (const auto& [name, gibibytes] : {std::pair{"bomba.pdf", 16}, std::pair{"bomba-256.pdf", 256}})
        out.push_back(
            {name, PdfOf(PageObjects(Stream("/Filter [/FlateDecode /FlateDecode]", TwiceDeflatedZeros(gibibytes))))});

    out.push_back({"vejitev.pdf", XObjectFanOut()});

    out.push_back({"xref.pdf", HugeXrefTable()});

    // Font programs and a ToUnicode map of a gigabyte each, for the word on
    // the page, so the reader has to load them.
    out.push_back({"type1.pdf", FontBomb("Type1", "FontFile", "/Length1 1000 /Length2 1000 /Length3 0")});
    out.push_back({"cff.pdf", FontBomb("Type1", "FontFile3", "/Subtype /Type1C")});
    // A TrueType CID font's map from characters to glyphs, read whole.
    out.push_back(
        {"truetype.pdf", PdfOf(PageInFont("<< /Type /Font /Subtype /Type0 /BaseFont /Bomba /Encoding /Identity-H "
                                          "/DescendantFonts [6 0 R] >>",
                                          {"<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Bomba /CIDSystemInfo << "
                                           "/Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 500 "
                                           "/CIDToGIDMap 7 0 R >>",
                                           Stream("/Filter [/FlateDecode /FlateDecode]", TwiceDeflatedZeros(1))},
                                          "<0041>"))});
    out.push_back(
        {"tounicode.pdf", PdfOf(PageInFont("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 6 0 R >>",
                                           {Stream("/Filter [/FlateDecode /FlateDecode]", TwiceDeflatedZeros(1))}))});
    return out;
}

}  // namespace kvizomat::test
