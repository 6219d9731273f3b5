/*
 * Translates SVF text from a file or from memory into byte code in two passes over the same input.
 * The first pass counts the size and reports every text; the second fills a buffer of that size
 * quietly. The public overloads differ only in the input opener and in where texts go: a sink with
 * capped illegal-token errors, or a pair of streams.
 */
#include "svf/svf_translate.h"

#include <functional>
#include <memory>

#include "common/format.h"
#include "svf/diagnostics.h"

namespace tobrine::svf {
namespace {

using OpenInput = std::function<std::unique_ptr<InputReader>()>;

void reportError(Diagnostics& diagnostics, const std::string& text) {
    diagnostics.report(Channel::Output, common::MessageKind::Error, text);
}

Translation translate(const OpenInput& open, const std::string& name, Diagnostics& diagnostics,
                      const TranslateOptions& options) {
    // open is called twice, so the input must read the same both times; the first reader is
    // released before the second is made.
    auto first = open();
    if (!first) {
        reportError(diagnostics, common::format("Failed to open file %s\n", name.c_str()));
        return {};
    }
    const PassResult counted = countPass(*first, diagnostics, options);
    first.reset();
    // Comments, white space or garbage alone are no SVF program: nothing for the player to run.
    if (counted.ok && !counted.anyStatement) {
        reportError(diagnostics,
                    common::format("SVF file %s holds no SVF statement\n", name.c_str()));
        return {};
    }

    Translation result;
    result.bytes.assign(counted.size, 0);
    auto second = open();
    if (!second) {
        reportError(diagnostics, common::format("Failed to open file %s\n", name.c_str()));
        return {};
    }
    // The second run repeats the first one's texts; they are shown once.
    NullDiagnostics quiet;
    const PassResult filled = fillPass(*second, result.bytes, quiet, options);
    // Any difference between the passes, in size or in success, means the input changed between
    // the reads, and the bytes are discarded.
    if (filled.size != counted.size || filled.ok != counted.ok) {
        reportError(diagnostics,
                    common::format("SVF file %s changed while it was translated\n", name.c_str()));
        return {};
    }
    result.ok = counted.ok;
    return result;
}

OpenInput fileOpener(const std::filesystem::path& path) {
    return [path]() -> std::unique_ptr<InputReader> {
        auto reader = std::make_unique<FileReader>(path);
        // A null reader makes translate report that the file failed to open.
        if (!reader->isOpen()) return nullptr;
        return reader;
    };
}

OpenInput memoryOpener(std::span<const std::uint8_t> text) {
    // The span is captured, not its bytes, so the text must stay alive until translate returns.
    return
        [text]() -> std::unique_ptr<InputReader> { return std::make_unique<MemoryReader>(text); };
}

}  // namespace

Translation translateSvfFile(const std::filesystem::path& path, common::MessageSink& sink,
                             const TranslateOptions& options) {
    SinkDiagnostics diagnostics(sink);
    return translate(fileOpener(path), path.string(), diagnostics, options);
}

std::optional<std::vector<std::uint8_t>> svfByteCode(const std::filesystem::path& path,
                                                     common::MessageSink& sink) {
    Translation translation = translateSvfFile(path, sink);
    // Callers get bytes only for a successful translation; its texts have already gone to the
    // sink.
    if (!translation.ok) return std::nullopt;
    return std::move(translation.bytes);
}

Translation translateSvfBytes(std::span<const std::uint8_t> text, common::MessageSink& sink,
                              const TranslateOptions& options) {
    SinkDiagnostics diagnostics(sink);
    return translate(memoryOpener(text), "(memory)", diagnostics, options);
}

Translation translateSvfFile(const std::filesystem::path& path, std::ostream& out,
                             std::ostream& err, const TranslateOptions& options) {
    StreamDiagnostics diagnostics(out, err);
    return translate(fileOpener(path), path.string(), diagnostics, options);
}

Translation translateSvfBytes(std::span<const std::uint8_t> text, std::ostream& out,
                              std::ostream& err, const TranslateOptions& options) {
    StreamDiagnostics diagnostics(out, err);
    return translate(memoryOpener(text), "(memory)", diagnostics, options);
}

}  // namespace tobrine::svf
