/*
 * Runs the scanner and grammar once over an input, with a fresh translation context writing into
 * the given writer. The count pass uses a writer without a buffer; the fill pass writes into a
 * caller's buffer. Scanner failures, out-of-memory exceptions and a parser giving up are all
 * turned into fatal reports. The two closing zero bytes are always appended, even after a failure.
 */
#include "svf/translation_pass.h"

#include <new>

#include "svf/scan_state.h"
#include "svf/svf_parser.h"
#include "svf/svf_scanner.h"
#include "svf/translation_context.h"

namespace tobrine::svf {
namespace {

PassResult run(InputReader& input, ByteWriter& writer, Diagnostics& diagnostics,
               const TranslateOptions& options) {
    TranslationContext context(writer, diagnostics, options.maxOutputBytes);
    ScanState state(input, context);
    yyscan_t scanner = nullptr;
    if (svflex_init_extra(&state, &scanner) != 0) {
        context.fatal("out of dynamic memory in svf_create_buffer()");
    } else {
        try {
            // A non-zero result with no failure reported is taken as the parser running out of
            // memory.
            if (svfparse(&context, scanner) != 0 && context.ok()) context.fatal("memory exhausted");
        } catch (const ScannerFailure& failure) {
            context.fatal(failure.message);
        } catch (const std::bad_alloc&) {
            context.fatal("out of memory");
        }
        svflex_destroy(scanner);
    }
    // Measured before the closing zeros, which every run adds.
    const bool anyStatement = writer.size() > 0;
    writer.put8(0);
    writer.put8(0);
    // An overflowing writer also fails the run, even when every statement succeeded.
    return {context.ok() && !writer.overflowed(), writer.size(), anyStatement};
}

}  // namespace

PassResult countPass(InputReader& input, Diagnostics& diagnostics,
                     const TranslateOptions& options) {
    ByteWriter writer;
    return run(input, writer, diagnostics, options);
}

PassResult fillPass(InputReader& input, std::span<std::uint8_t> buffer, Diagnostics& diagnostics,
                    const TranslateOptions& options) {
    ByteWriter writer(buffer);
    return run(input, writer, diagnostics, options);
}

}  // namespace tobrine::svf
