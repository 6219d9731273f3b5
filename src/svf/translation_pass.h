#pragma once

#include <cstdint>
#include <span>

#include "svf/diagnostics.h"
#include "svf/input_reader.h"

// One run of the translator over an SVF text: the grammar to the end of the input, one record
// per statement, then two zero bytes. A conversion makes two runs, one that counts and one
// that fills a buffer of the counted size; both print the same texts.
namespace tobrine::svf {

struct TranslateOptions {
    // No device flash is larger, so a longer byte code could never be stored; the limit also
    // keeps a hostile length (SDR 4000000000 ...) from asking for gigabytes.
    std::uint64_t maxOutputBytes = std::uint64_t{16} * 1024 * 1024;
};

struct PassResult {
    bool ok = false;            // every statement translated
    std::uint64_t size = 0;     // records + 2, also when !ok (the records before the failure)
    bool anyStatement = false;  // at least one record was written
};

PassResult countPass(InputReader& input, Diagnostics& diagnostics,
                     const TranslateOptions& options = {});
// `buffer` should be the counted size; it is never written past.
PassResult fillPass(InputReader& input, std::span<std::uint8_t> buffer, Diagnostics& diagnostics,
                    const TranslateOptions& options = {});

}  // namespace tobrine::svf
