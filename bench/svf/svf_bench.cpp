// Translation speed on a generated SVF file of about 200 MB shaped like an FPGA configuration:
// long SDR TDI values broken into lines, with SIR and RUNTEST between them. Reports MB/s per
// run (the counting run and the filling run separately, and a whole translation), the peak
// resident memory, and each time against `cat file > /dev/null` measured in the same process.
//
//   svf_bench [--svf_bench_mb=200] [google benchmark flags]

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "svf/diagnostics.h"
#include "svf/input_reader.h"
#include "svf/svf_translate.h"
#include "svf/translation_pass.h"

namespace {

namespace fs = std::filesystem;
using tobrine::svf::NullDiagnostics;

// Length of the generated file in decimal bytes. The --svf_bench_mb flag in main replaces it
// before the file is first made.
std::uint64_t gTargetBytes = 200ull * 1000 * 1000;

// Built once by benchFile() and shared by every benchmark: the file size, the count pass's output
// size and the best cat time.
struct BenchFile {
    fs::path path;
    std::uint64_t size = 0;
    std::uint64_t outputSize = 0;
    double catSeconds = 0;
};

// Writes the header, then whole frames until the frame bytes reach the target. The file ends a
// little past it, because the last frame is never cut and the header is not counted.
void writeFile(const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    out << "// generated FPGA-style configuration\n"
           "TRST ABSENT;\nENDIR IDLE;\nENDDR IDLE;\nFREQUENCY 1E6 HZ;\nSTATE RESET;\n"
           "STATE IDLE;\n";
    const char* hexDigits = "0123456789ABCDEF";
    std::uint32_t seed = 0x12345678;
    constexpr int kBits = 65536;  // one frame per SDR
    // 16384 hex digits per SDR, broken every 128 digits into 128 lines.
    constexpr int kDigits = kBits / 4;
    constexpr int kLine = 128;
    std::string frame;
    std::uint64_t written = 0;
    int frameNo = 0;
    while (written < gTargetBytes) {
        frame.clear();
        frame += "SIR 10 TDI (3FF);\nRUNTEST 12 TCK;\n";
        // Frames 0, 64, 128 and so on also carry a RUNTEST in seconds.
        if (frameNo % 64 == 0) frame += "RUNTEST IDLE 1.00E-02 SEC;\n";
        frame += "SDR " + std::to_string(kBits) + " TDI (";
        for (int i = 0; i < kDigits; ++i) {
            if (i % kLine == 0) frame += "\n\t";
            // A linear congruential step modulo 2^32. The digit comes from the top four bits,
            // because the low bits of such a generator repeat with short periods.
            seed = seed * 1664525u + 1013904223u;
            frame += hexDigits[seed >> 28];
        }
        frame += ");\n";
        out << frame;
        written += frame.size();
        ++frameNo;
    }
}

// Best of three runs; the first run also brings the file into the page cache, which later runs can
// use.
double catSeconds(const fs::path& path) {
    const std::string command = "cat '" + path.string() + "' > /dev/null";
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) std::abort();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

tobrine::svf::TranslateOptions options() {
    tobrine::svf::TranslateOptions o;
    // 4 << 30 is 4 GiB.
    o.maxOutputBytes = 4ull << 30;  // the bench output is larger than any device flash
    return o;
}

BenchFile& benchFile() {
    // A function-local static, built on the first call and reused after it, so the file is written
    // and counted once per process and outside any timed region.
    static BenchFile file = [] {
        BenchFile f;
        f.path = fs::temp_directory_path() /
                 ("tobrine_svf_bench_" + std::to_string(::getpid()) + ".svf");
        writeFile(f.path);
        f.size = fs::file_size(f.path);
        NullDiagnostics quiet;
        tobrine::svf::FileReader reader(f.path);
        f.outputSize = tobrine::svf::countPass(reader, quiet, options()).size;
        f.catSeconds = catSeconds(f.path);
        return f;
    }();
    return file;
}

double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so this gives MiB. It is the peak of the whole process
    // so far, so a later benchmark reports at least the peak of earlier ones, such as the fill
    // pass's buffer.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// With passes = 2, a 200 MB file done in 4 s gives 100 MB/s per pass, and against a 0.5 s cat,
// pass_vs_cat = 4 / 2 / 0.5 = 4.
void report(benchmark::State& state, const BenchFile& f, double seconds, int passes) {
    const double mb = static_cast<double>(f.size) / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(f.size) * state.iterations() * passes);
    state.counters["MB_per_s_per_pass"] = mb * passes / seconds;
    state.counters["cat_MB_per_s"] = mb / f.catSeconds;
    state.counters["pass_vs_cat"] = seconds / passes / f.catSeconds;
    state.counters["peak_rss_MB"] = peakRssMb();
    state.counters["file_MB"] = mb;
    state.counters["output_MB"] = static_cast<double>(f.outputSize) / 1e6;
}

template <typename Run>
void measure(benchmark::State& state, int passes, Run run) {
    // Called before the loop, so making the file is never timed.
    const BenchFile& f = benchFile();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        run(f);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The mean over iterations of the time spent inside run only.
    report(state, f, total / static_cast<double>(state.iterations()), passes);
}

void BM_CountPass(benchmark::State& state) {
    measure(state, 1, [](const BenchFile& f) {
        NullDiagnostics quiet;
        tobrine::svf::FileReader reader(f.path);
        const auto result = tobrine::svf::countPass(reader, quiet, options());
        if (!result.ok) std::abort();
        benchmark::DoNotOptimize(result.size);
    });
}

void BM_FillPass(benchmark::State& state) {
    // Sized from the count pass, allocated once outside the timing, and filled again on each
    // iteration.
    std::vector<std::uint8_t> buffer(benchFile().outputSize);
    measure(state, 1, [&](const BenchFile& f) {
        NullDiagnostics quiet;
        tobrine::svf::FileReader reader(f.path);
        const auto result = tobrine::svf::fillPass(reader, buffer, quiet, options());
        if (!result.ok) std::abort();
        benchmark::DoNotOptimize(buffer.data());
    });
}

void BM_TranslateFile(benchmark::State& state) {
    // A whole translation is reported as two passes over the file's bytes.
    measure(state, 2, [](const BenchFile& f) {
        tobrine::common::SilentSink quiet;
        const auto t = tobrine::svf::translateSvfFile(f.path, quiet, options());
        if (!t.ok) std::abort();
        benchmark::DoNotOptimize(t.bytes.data());
    });
}

// A damaged file of NUL bytes: each is an illegal token, which must not slow the scanner.
void BM_CountPassOnNulBytes(benchmark::State& state) {
    // 64 MiB of zeros read from memory, so no file I/O enters the time.
    const std::vector<std::uint8_t> nul(std::size_t{64} << 20, 0);
    double total = 0;
    for (auto _ : state) {
        tobrine::common::SilentSink silent;
        // Diagnostics go to a silent sink rather than NullDiagnostics, so whatever they do for
        // each token is part of the time.
        tobrine::svf::SinkDiagnostics diagnostics(silent);
        tobrine::svf::MemoryReader reader(nul);
        // The clock brackets only countPass, not the building of the reader or the diagnostics.
        const auto start = std::chrono::steady_clock::now();
        const auto result = tobrine::svf::countPass(reader, diagnostics, options());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(result.size);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(nul.size()) * state.iterations());
    state.counters["MB_per_s"] =
        static_cast<double>(nul.size()) / 1e6 * static_cast<double>(state.iterations()) / total;
}

// Each run is timed over a fixed number of iterations, and the counters use the mean per
// iteration.
BENCHMARK(BM_CountPass)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FillPass)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_TranslateFile)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_CountPassOnNulBytes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // 15 is the length of the prefix. The argument is removed by shifting the rest down:
        // {prog, --svf_bench_mb=50, --benchmark_filter=X} becomes {prog, --benchmark_filter=X}
        // with a target of 50 000 000 bytes, and --i rechecks the argument moved into slot i.
        if (std::strncmp(argv[i], "--svf_bench_mb=", 15) == 0) {
            gTargetBytes = std::strtoull(argv[i] + 15, nullptr, 10) * 1000 * 1000;
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            --i;
        }
    }
    // Sees only the arguments left after the flag is removed.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    // The error code keeps a failed removal from throwing.
    fs::remove(benchFile().path, ignored);
    return 0;
}
