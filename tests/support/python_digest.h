// Digests computed by Python's zlib and hashlib, the independent implementation the checksum
// tests compare with.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace tobrine::testing {

// "crc32hex sha256hex" of the file's bytes, or of bytes [offset, offset + length) of it; none
// when python3 can't be run.
inline std::optional<std::string> pythonDigest(const std::filesystem::path& file,
                                               std::size_t offset = 0,
                                               std::size_t length = std::string::npos) {
    const std::string slice = length == std::string::npos
                                  ? std::to_string(offset) + ":"
                                  : std::to_string(offset) + ":" + std::to_string(offset + length);
    const std::string command =
        "python3 -c \"import sys,zlib,hashlib; b=open(sys.argv[1],'rb').read()[" + slice +
        "]; print('%08x %s' % (zlib.crc32(b) & 0xffffffff, hashlib.sha256(b).hexdigest()))\" '" +
        file.string() + "' 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    char line[128] = {};
    const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
    if (::pclose(pipe) != 0 || !got) return std::nullopt;
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

inline bool pythonPresent() {
    return std::system("python3 -c 'import zlib, hashlib' >/dev/null 2>&1") == 0;
}

}  // namespace tobrine::testing
