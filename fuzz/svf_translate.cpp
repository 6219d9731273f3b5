// SVF translation on arbitrary text: no crash, no read or write out of bounds, and the counting
// and filling runs always agree.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "svf/token_dump.h"
#include "svf/translation_pass.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tobrine::svf;
    NullDiagnostics quiet;
    TranslateOptions options;
    options.maxOutputBytes = 1u << 20;
    const std::span<const std::uint8_t> text(data, size);

    // Each pass gets its own reader over the same text, so both start from its first byte.
    MemoryReader counting(text);
    const PassResult counted = countPass(counting, quiet, options);
    // The two trailing bytes checked after the fill need a size of at least 2.
    if (counted.size < 2 || counted.size > options.maxOutputBytes) __builtin_trap();

    // Prefilled with 0xEE rather than zero, so the two zero bytes checked below can only have been
    // written by the fill pass.
    std::vector<std::uint8_t> buffer(counted.size, 0xEE);
    MemoryReader filling(text);
    const PassResult filled = fillPass(filling, buffer, quiet, options);
    if (filled.size != counted.size || filled.ok != counted.ok) __builtin_trap();
    if (buffer[buffer.size() - 1] != 0 || buffer[buffer.size() - 2] != 0) __builtin_trap();

    const auto tokens =
        scanTokens(std::string_view(reinterpret_cast<const char*>(data), size), quiet);
    // Even empty text must scan to a list whose last entry has token 0.
    if (tokens.empty() || tokens.back().token != 0) __builtin_trap();
    return 0;
}
