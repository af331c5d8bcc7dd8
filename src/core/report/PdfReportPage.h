// SPDX-License-Identifier: GPL-3.0-or-later
// The report page on libharu: one A4 landscape page measured in millimetres
// from the top-left corner, standard fonts by name (never embedded) in the
// CP1250 encoding, no compression. The document is built in memory; the
// caller decides where its bytes go.
#pragma once

#include "report/ReportPage.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace kvizomat {

struct DocumentInfo {
    QString title;
    QString author;
    QString producer;
    QString creator;
    QDateTime creationDate;  // local time, written with its UTC offset
};

class PdfReportPage final : public ReportPage {
public:
    explicit PdfReportPage(const DocumentInfo& info);
    ~PdfReportPage() override;
    PdfReportPage(const PdfReportPage&) = delete;
    PdfReportPage& operator=(const PdfReportPage&) = delete;

    int RegisterFont(const std::string& baseFontName) override;
    void SetFont(int fontIndex, int sizePoints) override;
    void SetFillColor(RgbColor color) override;
    void PutText(float x, float y, const QString& text) override;
    void PutLine(float x1, float y1, float x2, float y2, float lineWidth) override;

    // The complete PDF file. Fails (with errorText() set) if any libharu call
    // failed while the page was drawn or saved.
    std::optional<QByteArray> Finish();
    QString errorText() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The name text in CP1250 for the standard fonts; a character CP1250 cannot
// hold becomes "?".
QByteArray EncodeCp1250(const QString& text);

}  // namespace kvizomat
