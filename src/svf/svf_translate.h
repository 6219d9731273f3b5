#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <vector>

#include "common/message_sink.h"
#include "svf/translation_pass.h"

// Translation of an SVF file into the byte code of the device's JTAG player.
//
// Two runs over the text, as every converter makes them: one counts the bytes, one fills a
// buffer of exactly that size; the runs must agree. Thread safety: each call has its own
// scanner and context, so calls may run at the same time on different threads.
namespace tobrine::svf {

struct Translation {
    // false when the file could not be read, a statement failed or the text has a syntax
    // error. The texts explain why; `bytes` then holds the records before the failure (plus
    // the two closing zero bytes), or nothing when the file could not be read.
    bool ok = false;
    std::vector<std::uint8_t> bytes;  // records followed by two zero bytes
};

// Diagnostics to a message sink, each text once (from the counting run).
Translation translateSvfFile(const std::filesystem::path& path, common::MessageSink& sink,
                             const TranslateOptions& options = {});
Translation translateSvfBytes(std::span<const std::uint8_t> text, common::MessageSink& sink,
                              const TranslateOptions& options = {});

// The byte code of a file for a project's data, or nothing when the translation failed (the
// sink has shown why). Its signature is the converter's SVF hook.
std::optional<std::vector<std::uint8_t>> svfByteCode(const std::filesystem::path& path,
                                                     common::MessageSink& sink);

// Diagnostics printed as the player's translator printed them: to `out`, and the illegal-token
// texts to `err`; each text once (from the counting run).
Translation translateSvfFile(const std::filesystem::path& path, std::ostream& out,
                             std::ostream& err, const TranslateOptions& options = {});
Translation translateSvfBytes(std::span<const std::uint8_t> text, std::ostream& out,
                              std::ostream& err, const TranslateOptions& options = {});

}  // namespace tobrine::svf
