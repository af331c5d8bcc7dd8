// SPDX-License-Identifier: GPL-3.0-or-later
// A text longer than the PDF library accepts in one string (65,535 bytes), as
// a pasted answer box produces: the page must still be written, cut where
// nobody can see it anyway, rather than fail the whole report.
#include "PdfReadBack.h"
#include "report/PdfReportPage.h"

#include <gtest/gtest.h>

namespace kvizomat::test {
namespace {

TEST(LongTextPageTest, TextsBeyondTheLibraryLimitAreCutNotFatal)
{
    for (const qsizetype length : {qsizetype{65535}, qsizetype{65536}, qsizetype{100000}}) {
        SCOPED_TRACE(length);
        PdfReportPage page(DocumentInfo{QStringLiteral("Kvizomat"), QStringLiteral("QX"), {}, {}, {}});
        page.SetFont(page.RegisterFont("Courier"), 12);
        page.SetFillColor(kBlack);
        page.PutText(20, 50, QStringLiteral("Postopek: ") + QString(length, u'7'));
        page.PutText(20, 60, QStringLiteral("naslednja vrstica"));
        const std::optional<QByteArray> pdf = page.Finish();
        ASSERT_TRUE(pdf.has_value()) << page.errorText().toStdString();
        const ReadBack back = ReadPdfBytes(*pdf);
        EXPECT_EQ(back.pages, 1);
        EXPECT_TRUE(back.text.contains(QStringLiteral("Postopek: 7777")));
        EXPECT_TRUE(back.text.contains(QStringLiteral("naslednja vrstica")));
    }
}

}  // namespace
}  // namespace kvizomat::test
