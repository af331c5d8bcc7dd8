// SPDX-License-Identifier: GPL-3.0-or-later
// Grading against its floor, in one binary and one run: a whole grading run
// (eight checks and the report assembled into a PDF in memory) next to the
// same page written with bare libharu calls and no grading at all, plus the
// drawing of a sheet. The summary at the end gives the ratio of the medians,
// since only ratios hold on a shared, noisy machine.
#include "ReportMaker.h"

#include "report/PdfReportPage.h"
#include "report/ReportAssembly.h"
#include "report/ReportPage.h"
#include "sheet/ExerciseSheet.h"
#include "sheet/RandomSource.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <hpdf.h>

#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace kvizomat::bench {

namespace {

const QString kProgramName = QStringLiteral("kvizomat");
// The moment of the report with its offset from UTC, as the floor writes it
// (+01:00): both sides get the time already placed in its zone. Placing a
// local time looks the zone up (glibc checks /etc/localtime, about 3 us), once
// a report in the program, and that is outside both.
const QDateTime kNow(QDate(2026, 12, 17), QTime(10, 11, 12), Qt::OffsetFromUTC, 3600);
constexpr std::uint32_t kSheetSeed = 20261217;

// One drawn sheet filled in the way a pupil who knows the work fills it, with
// a slip or two so the wrong-answer paths run.
SheetSnapshot FilledSheet()
{
    test::ReportOrder order;
    order.seed = kSheetSeed;
    order.answers = test::Answers::Mixed;
    order.name = QString::fromUtf8("Žan Čebašek 5.a");
    return test::AnsweredSheet(order);
}

// The report page reduced to what a hand-written libharu program would hold:
// texts already in CP1250, positions already in points, a font switch only
// where the style changes. Recorded once from the real report, so the floor
// writes exactly the same page.
struct PagePlan {
    struct Op {
        enum class Kind { Font, Text, Line } kind = Kind::Text;
        int font = 0;
        float size = 0;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 0;
        std::string text;
    };
    std::vector<std::string> fonts;
    std::vector<Op> ops;
    int texts = 0;
    int lines = 0;
};

constexpr float kPageHeightPt = 595.0f;
constexpr float kPointsPerMm = 72.0f / 25.4f;

class PlanRecorder final : public ReportPage {
public:
    explicit PlanRecorder(PagePlan& plan) : plan_(plan) {}

    int RegisterFont(const std::string& name) override
    {
        const auto it = std::find(plan_.fonts.begin(), plan_.fonts.end(), name);
        if (it != plan_.fonts.end())
            return static_cast<int>(it - plan_.fonts.begin());
        plan_.fonts.push_back(name);
        return static_cast<int>(plan_.fonts.size() - 1);
    }
    void SetFont(int font, int size) override
    {
        if (font == font_ && size == size_)
            return;
        font_ = font;
        size_ = size;
        PagePlan::Op op;
        op.kind = PagePlan::Op::Kind::Font;
        op.font = font;
        op.size = static_cast<float>(size);
        plan_.ops.push_back(op);
    }
    // Black is the only colour and the PDF default; the floor never sets it.
    void SetFillColor(RgbColor) override {}
    void PutText(float x, float y, const QString& text) override
    {
        PagePlan::Op op;
        op.kind = PagePlan::Op::Kind::Text;
        op.x1 = x * kPointsPerMm;
        op.y1 = kPageHeightPt - y * kPointsPerMm;
        op.text = EncodeCp1250(text).toStdString();
        plan_.ops.push_back(std::move(op));
        ++plan_.texts;
    }
    void PutLine(float x1, float y1, float x2, float y2, float width) override
    {
        PagePlan::Op op;
        op.kind = PagePlan::Op::Kind::Line;
        op.x1 = x1 * kPointsPerMm;
        op.y1 = kPageHeightPt - y1 * kPointsPerMm;
        op.x2 = x2 * kPointsPerMm;
        op.y2 = kPageHeightPt - y2 * kPointsPerMm;
        op.width = width;
        plan_.ops.push_back(op);
        ++plan_.lines;
    }

private:
    PagePlan& plan_;
    int font_ = -1;
    int size_ = -1;
};

const PagePlan& Plan()
{
    static const PagePlan plan = [] {
        PagePlan p;
        PlanRecorder recorder(p);
        const ReportDateTexts dates{QLocale().toString(kNow.date(), QLocale::ShortFormat),
                                    kNow.time().toString(QStringLiteral("H:mm:ss"))};
        WriteReport(recorder, CheckSheet(FilledSheet()), dates);
        return p;
    }();
    return plan;
}

// The floor: the same document, information entries, page, three fonts,
// texts and rules, saved to memory and copied out, with nothing else.
std::size_t WriteFloorPdf(const PagePlan& plan, std::vector<HPDF_BYTE>& out)
{
    HPDF_Doc doc = HPDF_New(nullptr, nullptr);
    HPDF_SetCompressionMode(doc, HPDF_COMP_NONE);
    HPDF_SetCurrentEncoder(doc, "CP1250");
    HPDF_SetInfoAttr(doc, HPDF_INFO_TITLE, "kvizomat");
    HPDF_SetInfoAttr(doc, HPDF_INFO_AUTHOR, "QX");
    HPDF_SetInfoAttr(doc, HPDF_INFO_PRODUCER, "fpGUI Toolkit 1.4.1");
    HPDF_SetInfoAttr(doc, HPDF_INFO_CREATOR, "kvizomat");
    HPDF_Date date{2026, 12, 17, 10, 11, 12, '+', 1, 0};
    HPDF_SetInfoDateAttr(doc, HPDF_INFO_CREATION_DATE, date);
    HPDF_Page page = HPDF_AddPage(doc);
    HPDF_Page_SetWidth(page, 842.0f);
    HPDF_Page_SetHeight(page, kPageHeightPt);
    HPDF_Font fonts[3] = {};
    for (std::size_t i = 0; i < plan.fonts.size() && i < 3; ++i)
        fonts[i] = HPDF_GetFont(doc, plan.fonts[i].c_str(), "CP1250");
    for (const PagePlan::Op& op : plan.ops) {
        switch (op.kind) {
        case PagePlan::Op::Kind::Font:
            HPDF_Page_SetFontAndSize(page, fonts[op.font], op.size);
            break;
        case PagePlan::Op::Kind::Text:
            HPDF_Page_BeginText(page);
            HPDF_Page_TextOut(page, op.x1, op.y1, op.text.c_str());
            HPDF_Page_EndText(page);
            break;
        case PagePlan::Op::Kind::Line:
            HPDF_Page_SetLineWidth(page, op.width);
            HPDF_Page_MoveTo(page, op.x1, op.y1);
            HPDF_Page_LineTo(page, op.x2, op.y2);
            HPDF_Page_Stroke(page);
            break;
        }
    }
    HPDF_SaveToStream(doc);
    HPDF_UINT32 size = HPDF_GetStreamSize(doc);
    out.resize(size);
    HPDF_ResetStream(doc);
    HPDF_ReadFromStream(doc, out.data(), &size);
    HPDF_Free(doc);
    return size;
}

void GradingRunBench(benchmark::State& state)
{
    const SheetSnapshot sheet = FilledSheet();
    std::size_t bytes = 0;
    for (auto _ : state) {
        GradingRun run = MakeGradedReport(sheet, kProgramName, kNow);
        if (!run.pdf) {
            state.SkipWithError(run.error.toStdString().c_str());
            return;
        }
        bytes = static_cast<std::size_t>(run.pdf->size());
        benchmark::DoNotOptimize(run);
    }
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
}

void LibharuFloorBench(benchmark::State& state)
{
    const PagePlan& plan = Plan();
    std::vector<HPDF_BYTE> out;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = WriteFloorPdf(plan, out);
        benchmark::DoNotOptimize(out.data());
    }
    if (bytes == 0)
        state.SkipWithError("libharu produced no document");
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
    state.counters["texts"] = plan.texts;
    state.counters["rules"] = plan.lines;
}

// A page that draws nothing: what grading and laying out the report cost
// without any PDF, to tell our share of a run from the library's.
class NullPage final : public ReportPage {
public:
    int RegisterFont(const std::string&) override { return 0; }
    void SetFont(int, int) override {}
    void SetFillColor(RgbColor) override {}
    void PutText(float, float, const QString& text) override { benchmark::DoNotOptimize(text.size()); }
    void PutLine(float, float, float, float, float) override {}
};

void ReportLogicBench(benchmark::State& state)
{
    const SheetSnapshot sheet = FilledSheet();
    const ReportDateTexts dates{QStringLiteral("17. 12. 26"), QStringLiteral("10:11:12")};
    NullPage page;
    for (auto _ : state) {
        const GradedSheet graded = CheckSheet(sheet);
        WriteReport(page, graded, dates);
        benchmark::DoNotOptimize(graded.tally);
    }
}

// Every page call of the report as the report makes it, replayed onto the
// real PDF page: the page's own cost, with no grading and no layout.
class CallRecorder final : public ReportPage {
public:
    int RegisterFont(const std::string& name) override
    {
        calls.push_back([name](ReportPage& p) { p.RegisterFont(name); });
        const auto it = std::find(fonts_.begin(), fonts_.end(), name);
        if (it != fonts_.end())
            return static_cast<int>(it - fonts_.begin());
        fonts_.push_back(name);
        return static_cast<int>(fonts_.size() - 1);
    }
    void SetFont(int font, int size) override
    {
        calls.push_back([=](ReportPage& p) { p.SetFont(font, size); });
    }
    void SetFillColor(RgbColor color) override
    {
        calls.push_back([=](ReportPage& p) { p.SetFillColor(color); });
    }
    void PutText(float x, float y, const QString& text) override
    {
        calls.push_back([=](ReportPage& p) { p.PutText(x, y, text); });
    }
    void PutLine(float x1, float y1, float x2, float y2, float width) override
    {
        calls.push_back([=](ReportPage& p) { p.PutLine(x1, y1, x2, y2, width); });
    }

    std::vector<std::function<void(ReportPage&)>> calls;

private:
    std::vector<std::string> fonts_;
};

void PdfPageBench(benchmark::State& state)
{
    CallRecorder recorder;
    const ReportDateTexts dates{QStringLiteral("17. 12. 26"), QStringLiteral("10:11:12")};
    WriteReport(recorder, CheckSheet(FilledSheet()), dates);
    const DocumentInfo info = ReportDocumentInfo(kProgramName, kNow);
    for (auto _ : state) {
        PdfReportPage page(info);
        for (const auto& call : recorder.calls)
            call(page);
        std::optional<QByteArray> bytes = page.Finish();
        benchmark::DoNotOptimize(bytes);
    }
}

void DrawSheetBench(benchmark::State& state)
{
    MersenneRandom random(kSheetSeed);
    for (auto _ : state) {
        ExerciseSet set = DrawExerciseSet(random);
        benchmark::DoNotOptimize(set);
    }
}

}  // namespace

}  // namespace kvizomat::bench

BENCHMARK(kvizomat::bench::GradingRunBench)->Name("GradingRun")->Unit(benchmark::kMicrosecond);
BENCHMARK(kvizomat::bench::LibharuFloorBench)->Name("LibharuFloor")->Unit(benchmark::kMicrosecond);
BENCHMARK(kvizomat::bench::ReportLogicBench)->Name("ReportLogicOnly")->Unit(benchmark::kMicrosecond);
BENCHMARK(kvizomat::bench::PdfPageBench)->Name("PdfPageOnly")->Unit(benchmark::kMicrosecond);
BENCHMARK(kvizomat::bench::DrawSheetBench)->Name("DrawExerciseSet");

int main(int argc, char** argv)
{
    // The regional settings of a pupil's machine, whatever the shell has.
    QLocale::setDefault(QLocale(QLocale::Slovenian, QLocale::Slovenia));
    return kvizomat::bench::RunAgainstFloor(argc, argv, kvizomat::bench::MedianReporter::Clock::Cpu,
                                            {"GradingRun", "LibharuFloor", "grading_run_us", "libharu_floor_us"});
}
