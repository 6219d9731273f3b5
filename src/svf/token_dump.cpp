/*
 * Runs the SVF scanner on its own over a text and collects every token it yields, with its display
 * name and, for NUMBER and HEXA_NUM, the scanned value. The scanner gets a translation context
 * whose output is an empty buffer and which keeps every digit of every value. Each digit slot is
 * released once its digits are copied. A scanner failure is reported through the context and ends
 * the list early.
 */
#include "svf/token_dump.h"

#include <span>

#include "svf/scan_state.h"
#include "svf/svf_parser.h"
#include "svf/svf_scanner.h"

namespace tobrine::svf {

std::vector<ScannedToken> scanTokens(std::string_view text, Diagnostics& diagnostics) {
    std::vector<ScannedToken> tokens;
    std::vector<std::uint8_t> none;
    // An empty span: this context only answers the scanner's questions and takes its reports.
    ByteWriter writer{std::span<std::uint8_t>(none)};
    TranslationContext context(writer, diagnostics, 0);
    context.keepAllValues();
    MemoryReader input(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    ScanState state(input, context);
    yyscan_t scanner = nullptr;
    if (svflex_init_extra(&state, &scanner) != 0) return tokens;
    try {
        for (;;) {
            SVFSTYPE value{};
            ScannedToken t;
            t.token = svflex(&value, scanner);
            t.name = tokenDisplayName(t.token);
            if (t.token == NUMBER) t.number = value.number;
            if (t.token == HEXA_NUM) {
                t.digits = context.value(value.text).digits;
                context.releaseValue(value.text);
            }
            tokens.push_back(std::move(t));
            // Token 0 is the end token; it is pushed before the loop stops, so the list ends with
            // it.
            if (tokens.back().token == 0) break;
        }
    } catch (const ScannerFailure& failure) {
        context.fatal(failure.message);
    }
    svflex_destroy(scanner);
    return tokens;
}

}  // namespace tobrine::svf
