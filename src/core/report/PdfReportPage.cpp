// SPDX-License-Identifier: GPL-3.0-or-later
// The report page on libharu. libharu reports failures through a callback and
// status codes; the first failure is kept, every later call does nothing, and
// Finish() hands back no document, so a half-drawn page is never saved.
#include "report/PdfReportPage.h"

#include "report/Cp1250Codec.h"

#include <hpdf.h>

#include <QStringEncoder>

#include <array>
#include <cstdlib>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace kvizomat {

namespace {

// A4 landscape in whole points, as the report is laid out; libharu's own A4
// size is a fraction of a point larger.
constexpr HPDF_REAL kPageWidthPt = 842.0f;
constexpr HPDF_REAL kPageHeightPt = 595.0f;
constexpr HPDF_REAL kPointsPerMm = 72.0f / 25.4f;

// One encoding for every font: libharu makes one font object per
// (name, encoding) pair, and the report must list each font once.
constexpr const char* kEncoding = "CP1250";

HPDF_REAL ToPointsX(float mm)
{
    return mm * kPointsPerMm;
}
HPDF_REAL ToPointsY(float mm)
{
    return kPageHeightPt - mm * kPointsPerMm;
}

struct DocDeleter {
    void operator()(HPDF_Doc doc) const noexcept { HPDF_Free(doc); }
};
using DocPtr = std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, DocDeleter>;

const char* DescribeHaruError(HPDF_STATUS code)
{
    switch (code) {
    case HPDF_FAILD_TO_ALLOC_MEM:
        return "out of memory";
    case HPDF_INVALID_DATE_TIME:
        return "invalid date or time";
    case HPDF_INVALID_DOCUMENT:
        return "invalid document";
    case HPDF_INVALID_ENCODING_NAME:
        return "unknown encoding";
    case HPDF_INVALID_FONT_NAME:
        return "unknown font name";
    case HPDF_INVALID_PARAMETER:
        return "invalid parameter";
    case HPDF_PAGE_FONT_NOT_FOUND:
        return "no font selected";
    case HPDF_PAGE_INVALID_FONT_SIZE:
        return "invalid font size";
    case HPDF_PAGE_INVALID_GMODE:
        return "operation not allowed here";
    case HPDF_PAGE_INVALID_SIZE:
        return "invalid page size";
    case HPDF_PAGE_OUT_OF_RANGE:
        return "value out of range";
    default:
        return nullptr;
    }
}

// Where a CP1250 byte from 0x80 up stands in Unicode, taken from the
// platform's codec (Cp1250Codec.h): the encoder result is checked against it,
// so that no best-fit substitute ever reaches the page.
const std::array<char16_t, 128>& Cp1250HighHalf()
{
    static const std::array<char16_t, 128> table = cp1250::HighHalfFromCodec();
    return table;
}

// Encodes into out, reusing its capacity: the report writes many short texts,
// nearly all plain ASCII, and must not allocate for each.
void EncodeCp1250Into(QStringView text, QByteArray& out)
{
    // Every code point gives at most one byte.
    out.resize(text.size());
    char* dst = out.data();
    qsizetype n = 0;
    // Made on the first character that is not ASCII, and kept for the rest of
    // the text (on Linux; Windows' conversion keeps nothing).
    std::optional<QStringEncoder> encoder;

    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != 0 && c < 0x80) {
            dst[n++] = static_cast<char>(c);
            continue;
        }
        char byte = '?';  // NUL would end the C string libharu receives
        if (QChar::isHighSurrogate(c)) {
            // Nothing beyond the BMP is in CP1250; a pair is one character.
            if (i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
        } else if (c != 0 && !QChar::isLowSurrogate(c)) {
            const std::optional<unsigned char> b = cp1250::ByteFromCodec(c, encoder);
            if (b && *b >= 0x80 && Cp1250HighHalf()[*b - 0x80u] == c)
                byte = static_cast<char>(*b);
        }
        dst[n++] = byte;
    }
    out.resize(n);
}

}  // namespace

QByteArray EncodeCp1250(const QString& text)
{
    QByteArray out;
    EncodeCp1250Into(text, out);
    return out;
}

struct PdfReportPage::Impl {
    struct Font {
        std::string name;
        HPDF_Font handle;
    };

    // Filled by libharu's error callback; only the first failure counts, the
    // ones after it are usually its consequences.
    HPDF_STATUS haruError = HPDF_OK;
    HPDF_STATUS haruDetail = 0;

    DocPtr doc;
    HPDF_Page page = nullptr;
    std::vector<Font> fonts;
    // What the page's graphics state already holds. The report selects a
    // style before nearly every text, mostly the one in force; writing it
    // again changes nothing on the page but costs a tenth of the run.
    int currentFont = -1;
    int currentSize = 0;
    std::optional<RgbColor> currentFill;
    QString error;
    QByteArray textBuffer;

    bool failed() const { return !error.isEmpty(); }

    void fail(const char* operation, const QString& detail)
    {
        if (!failed())
            error = QStringLiteral("%1: %2").arg(QLatin1String(operation), detail);
    }

    bool check(HPDF_STATUS status, const char* operation)
    {
        if (status == HPDF_OK)
            return true;
        // Some paths return a status without calling the handler; the
        // handler's detail belongs to this failure only if the codes agree.
        QString detail = QStringLiteral("PDF library error 0x%1").arg(QString::number(status, 16).toUpper());
        if (const char* what = DescribeHaruError(status))
            detail += QStringLiteral(" (%1)").arg(QLatin1String(what));
        if (haruError == status && haruDetail != 0)
            detail += QStringLiteral(", detail %1").arg(haruDetail);
        fail(operation, detail);
        return false;
    }

    bool checkHandle(const void* handle, const char* operation)
    {
        return handle != nullptr || check(haruError != HPDF_OK ? haruError : HPDF_INVALID_OBJECT, operation);
    }

    static void HPDF_STDCALL OnError(HPDF_STATUS errorNo, HPDF_STATUS detailNo, void* userData) noexcept
    {
        auto* self = static_cast<Impl*>(userData);
        if (self->haruError == HPDF_OK) {
            self->haruError = errorNo;
            self->haruDetail = detailNo;
        }
    }

    void setInfo(HPDF_InfoType type, const QString& value, const char* operation)
    {
        if (failed())
            return;
        EncodeCp1250Into(value, textBuffer);
        check(HPDF_SetInfoAttr(doc.get(), type, textBuffer.constData()), operation);
    }

    void setCreationDate(const QDateTime& when)
    {
        if (failed() || !when.isValid())
            return;
        const QDate date = when.date();
        const QTime time = when.time();
        const int offsetMinutes = when.offsetFromUtc() / 60;
        HPDF_Date stamp{};
        stamp.year = date.year();
        stamp.month = date.month();
        stamp.day = date.day();
        stamp.hour = time.hour();
        stamp.minutes = time.minute();
        stamp.seconds = time.second();
        stamp.ind = offsetMinutes == 0 ? 'Z' : offsetMinutes < 0 ? '-' : '+';
        stamp.off_hour = std::abs(offsetMinutes) / 60;
        stamp.off_minutes = std::abs(offsetMinutes) % 60;
        check(HPDF_SetInfoDateAttr(doc.get(), HPDF_INFO_CREATION_DATE, stamp), "creation date");
    }
};

PdfReportPage::PdfReportPage(const DocumentInfo& info) : d(std::make_unique<Impl>())
{
    d->doc.reset(HPDF_New(&Impl::OnError, d.get()));
    if (!d->doc) {
        d->fail("create document", QStringLiteral("the PDF library could not create a document"));
        return;
    }
    HPDF_Doc doc = d->doc.get();
    if (!d->check(HPDF_SetCompressionMode(doc, HPDF_COMP_NONE), "compression")
        || !d->check(HPDF_SetCurrentEncoder(doc, kEncoding), "encoding"))
        return;
    d->setInfo(HPDF_INFO_TITLE, info.title, "title");
    d->setInfo(HPDF_INFO_AUTHOR, info.author, "author");
    d->setInfo(HPDF_INFO_PRODUCER, info.producer, "producer");
    d->setInfo(HPDF_INFO_CREATOR, info.creator, "creator");
    d->setCreationDate(info.creationDate);
    if (d->failed())
        return;

    d->page = HPDF_AddPage(doc);
    if (!d->checkHandle(d->page, "add page"))
        return;
    if (d->check(HPDF_Page_SetWidth(d->page, kPageWidthPt), "page width"))
        d->check(HPDF_Page_SetHeight(d->page, kPageHeightPt), "page height");
}

PdfReportPage::~PdfReportPage() = default;

int PdfReportPage::RegisterFont(const std::string& baseFontName)
{
    for (std::size_t i = 0; i < d->fonts.size(); ++i)
        if (d->fonts[i].name == baseFontName)
            return static_cast<int>(i);
    if (d->failed())
        return -1;
    HPDF_Font font = HPDF_GetFont(d->doc.get(), baseFontName.c_str(), kEncoding);
    if (!d->checkHandle(font, "RegisterFont"))
        return -1;
    d->fonts.push_back({baseFontName, font});
    return static_cast<int>(d->fonts.size() - 1);
}

void PdfReportPage::SetFont(int fontIndex, int sizePoints)
{
    if (d->failed())
        return;
    if (fontIndex < 0 || static_cast<std::size_t>(fontIndex) >= d->fonts.size()) {
        d->fail("SetFont", QStringLiteral("font index %1 was never registered").arg(fontIndex));
        return;
    }
    if (fontIndex == d->currentFont && sizePoints == d->currentSize)
        return;
    if (d->check(HPDF_Page_SetFontAndSize(d->page, d->fonts[static_cast<std::size_t>(fontIndex)].handle,
                                          static_cast<HPDF_REAL>(sizePoints)),
                 "SetFont")) {
        d->currentFont = fontIndex;
        d->currentSize = sizePoints;
    }
}

void PdfReportPage::SetFillColor(RgbColor color)
{
    if (d->failed())
        return;
    const auto channel = [color](int shift) { return static_cast<HPDF_REAL>((color >> shift) & 0xFFu) / 255.0f; };
    if (d->currentFill == color)
        return;
    if (d->check(HPDF_Page_SetRGBFill(d->page, channel(16), channel(8), channel(0)), "SetFillColor"))
        d->currentFill = color;
}

void PdfReportPage::PutText(float x, float y, const QString& text)
{
    if (d->failed())
        return;
    EncodeCp1250Into(text, d->textBuffer);
    // libharu refuses a longer text and the whole report with it; a pasted
    // answer box can be far longer, and what lies past the page's right edge
    // is never seen anyway.
    if (d->textBuffer.size() > HPDF_LIMIT_MAX_STRING_LEN)
        d->textBuffer.truncate(HPDF_LIMIT_MAX_STRING_LEN);
    d->check(HPDF_Page_BeginText(d->page), "PutText")
        && d->check(HPDF_Page_TextOut(d->page, ToPointsX(x), ToPointsY(y), d->textBuffer.constData()), "PutText")
        && d->check(HPDF_Page_EndText(d->page), "PutText");
}

void PdfReportPage::PutLine(float x1, float y1, float x2, float y2, float lineWidth)
{
    if (d->failed())
        return;
    d->check(HPDF_Page_SetLineWidth(d->page, lineWidth), "PutLine")
        && d->check(HPDF_Page_MoveTo(d->page, ToPointsX(x1), ToPointsY(y1)), "PutLine")
        && d->check(HPDF_Page_LineTo(d->page, ToPointsX(x2), ToPointsY(y2)), "PutLine")
        && d->check(HPDF_Page_Stroke(d->page), "PutLine");
}

std::optional<QByteArray> PdfReportPage::Finish()
{
    if (d->failed())
        return std::nullopt;
    HPDF_Doc doc = d->doc.get();
    if (!d->check(HPDF_SaveToStream(doc), "save"))
        return std::nullopt;
    const HPDF_UINT32 size = HPDF_GetStreamSize(doc);
    if (size == 0 || size > static_cast<HPDF_UINT32>(std::numeric_limits<int>::max())) {
        d->fail("save", QStringLiteral("the PDF library produced %1 bytes").arg(size));
        return std::nullopt;
    }
    if (!d->check(HPDF_ResetStream(doc), "save"))
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    HPDF_UINT32 read = size;
    const HPDF_STATUS status = HPDF_ReadFromStream(doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &read);
    // Reading the stream to its very end is reported as end-of-stream.
    const bool complete = read == size && (status == HPDF_OK || status == HPDF_STREAM_EOF);
    if (!complete) {
        if (status == HPDF_OK || status == HPDF_STREAM_EOF)
            d->fail("save", QStringLiteral("read %1 of %2 bytes").arg(read).arg(size));
        else
            d->check(status, "save");
        return std::nullopt;
    }
    if (status == HPDF_STREAM_EOF) {
        d->haruError = HPDF_OK;
        d->haruDetail = 0;
        HPDF_ResetError(doc);
    }
    return bytes;
}

QString PdfReportPage::errorText() const
{
    return d->error;
}

}  // namespace kvizomat
