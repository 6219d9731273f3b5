#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "common/message_sink.h"
#include "convert/byte_stream.h"

namespace tobrine::convert {

// The bare file name (no directory) as the project header keeps it: Windows-1252, at most 29
// characters. Add refuses a name Windows-1252 cannot hold before it converts.
std::string dataFileName(const std::filesystem::path& path);

// One reader pass over a data file. Shows "Failed to open and convert file %s to TARVELON binary
// format" when the file cannot be opened or read (or is not a regular file) and "Data file %s is
// empty!" for a file of length 0; both give 0. Otherwise returns what the reader returns.
std::size_t runReaderPass(const std::filesystem::path& path, common::MessageSink& sink,
                          const std::function<std::size_t(ByteStream&)>& reader);

}  // namespace tobrine::convert
