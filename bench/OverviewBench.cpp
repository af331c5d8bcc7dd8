// SPDX-License-Identifier: GPL-3.0-or-later
// The class overview against its floor, in one binary and one run: 1,000
// real reports found, read (each exercise's points, the class and the
// instant included), copies merged, sorted, summarised and turned into CSV text,
// next to poppler-cpp alone opening the same files and extracting the same
// pages' words with their boxes. The summary gives the ratio of the medians;
// PageReadingOnly1000 is the share of our own page step in it.
#include "ClassFolder.h"

#include "reader/class/ClassSummary.h"
#include "reader/page/ReportPageParser.h"
#include "reader/worker/ReaderProcess.h"
#include "reader/worker/ReportReader.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <sys/resource.h>

namespace kvizomat::bench {

namespace {

constexpr int kReports = 1000;

QString ClassDir()
{
    static QTemporaryDir dir;
    static const bool written = test::WriteClassFolder(dir.path(), kReports);
    if (!written)
        std::abort();
    return dir.path();
}

// CPU seconds of this process and of its children that have ended: the
// overview's reading runs in a worker process, which the iteration ends.
double CpuSecondsWithChildren()
{
    double seconds = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        ::getrusage(who, &usage);
        seconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                   + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return seconds;
}

// poppler-cpp alone: the file opened and its first page's words extracted
// with their boxes; none for a file that cannot be read.
std::vector<poppler::text_box> FirstPageBoxes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(bytes.constData(), static_cast<int>(bytes.size())));
    const std::unique_ptr<poppler::page> page(doc->create_page(0));
    return page->text_list();
}

void ClassSummaryBench(benchmark::State& state)
{
    for (auto _ : state) {
        const double start = CpuSecondsWithChildren();
        reader::ClassReading reading = reader::ReadReports(reader::FindReports({ClassDir()}).files);
        reader::MergeCopies(reading.records);
        reader::SortByName(reading.records);
        const reader::ClassStats stats = reader::Summarise(reading.records);
        const QByteArray csv = reader::CsvBytes(reading.records);
        if (reading.records.size() != kReports)
            state.SkipWithError("a report was not read");
        benchmark::DoNotOptimize(stats);
        benchmark::DoNotOptimize(csv.data());
        state.SetIterationTime(CpuSecondsWithChildren() - start);
    }
}

// The same files, found the same way, each opened by poppler-cpp and its one
// page's words extracted with their boxes; nothing checked, nothing parsed.
void PopplerFloorBench(benchmark::State& state)
{
    const std::vector<reader::ReportSource> files = reader::FindReports({ClassDir()}).files;
    for (auto _ : state) {
        const double start = CpuSecondsWithChildren();
        std::size_t words = 0;
        for (const reader::ReportSource& source : files)
            words += FirstPageBoxes(source.path).size();
        benchmark::DoNotOptimize(words);
        state.SetIterationTime(CpuSecondsWithChildren() - start);
    }
}

// Our own step alone: the 1,000 pages' words, extracted once beforehand,
// turned into records.
void PageReadingBench(benchmark::State& state)
{
    std::vector<std::vector<reader::PageWord>> pages;
    for (const reader::ReportSource& source : reader::FindReports({ClassDir()}).files) {
        std::vector<reader::PageWord>& words = pages.emplace_back();
        constexpr double kMmPerPoint = 25.4 / 72.0;
        for (const poppler::text_box& box : FirstPageBoxes(source.path)) {
            const poppler::rectf r = box.bbox();
            const poppler::ustring text = box.text();
            words.push_back({QString::fromUtf16(reinterpret_cast<const char16_t*>(text.data()),
                                                static_cast<qsizetype>(text.size())),
                             r.left() * kMmPerPoint, r.top() * kMmPerPoint, r.right() * kMmPerPoint,
                             r.bottom() * kMmPerPoint});
        }
    }
    for (auto _ : state) {
        int read = 0;
        for (const auto& words : pages)
            read += reader::ParseReportPage(words).record ? 1 : 0;
        if (read != kReports)
            state.SkipWithError("a page was not read");
    }
}

}  // namespace

}  // namespace kvizomat::bench

// CPU time of this process and its children for both, as the manual time:
// the overview reads in a worker process, whose CPU time the benchmark's own
// clock does not see.
BENCHMARK(kvizomat::bench::ClassSummaryBench)->Name("ClassSummary1000")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(kvizomat::bench::PopplerFloorBench)->Name("PopplerFloor1000")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(kvizomat::bench::PageReadingBench)->Name("PageReadingOnly1000")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    kvizomat::reader::SetReaderProgram(QStringLiteral(KVIZOMAT_READER_PROGRAM));
    // The reader silences poppler's messages; the floor must not pay for them either.
    poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr);
    kvizomat::bench::ClassDir();  // written before any timing
    return kvizomat::bench::RunAgainstFloor(argc, argv, kvizomat::bench::MedianReporter::Clock::Manual,
                                            {"ClassSummary1000", "PopplerFloor1000", "class_summary_1000_ms",
                                             "poppler_floor_ms"});
}
