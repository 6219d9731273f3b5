#include "golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "sha256.h"

namespace tobrine::testing {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

fs::path writeActual(const std::string& name, std::string_view text) {
    // Only the last path component of name is used, so "svf/x.svf" lands as
    // actualDir()/"x.svf.actual".
    const fs::path path = actualDir() / (fs::path(name).filename().string() + ".actual");
    writeText(path, text);
    return path;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each newline, so "a\nb\n" and "a\nb" give the same two lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One hunk around the lines that differ: the common head and tail are dropped, three lines of
// context are kept, and long runs are cut so a wholesale change stays readable.
std::string lineDiff(const std::string& expected, const std::string& actual) {
    const auto a = linesOf(expected);
    const auto b = linesOf(actual);
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    constexpr std::size_t kContext = 3;
    constexpr std::size_t kMaxLines = 20;
    const std::size_t from = head > kContext ? head - kContext : 0;
    std::ostringstream diff;
    diff << "@@ line " << head + 1 << " @@\n";
    for (std::size_t i = from; i < head; ++i) diff << "  " << a[i] << '\n';
    auto side = [&](const std::vector<std::string>& lines, char mark) {
        // end is never below head, because tail is bounded by the size minus head.
        const std::size_t end = lines.size() - tail;
        for (std::size_t i = head; i < end && i < head + kMaxLines; ++i)
            diff << mark << ' ' << lines[i] << '\n';
        // Lines past the first kMaxLines of a side are only counted.
        if (end > head + kMaxLines) diff << mark << " ... " << end - head - kMaxLines << " more\n";
    };
    side(a, '-');
    side(b, '+');
    // The trailing context is taken from the expected lines.
    for (std::size_t i = a.size() - tail; i < a.size() && i < a.size() - tail + kContext; ++i)
        diff << "  " << a[i] << '\n';
    return diff.str();
}

std::string chunkDigest(std::span<const std::uint8_t> bytes) {
    return sha256Hex(bytes).substr(0, 8);
}

}  // namespace

bool regeneratingGolden() {
    const char* flag = std::getenv("TOBRINE_REGENERATE_GOLDEN");
    // Unset, empty or "0" means compare, and any other value means regenerate.
    return flag && *flag && std::string_view(flag) != "0";
}

fs::path goldenDir() {
    return fs::path(TOBRINE_TEST_DATA_DIR) / "golden";
}
fs::path actualDir() {
    return fs::path(TOBRINE_BINARY_DIR) / "golden-actual";
}

std::string hexDump(std::span<const std::uint8_t> bytes, std::size_t base) {
    std::string text;
    char cell[24];
    for (std::size_t at = 0; at < bytes.size(); at += 16) {
        // An eight-digit uppercase offset and a colon, then up to 16 bytes. Example: 20 bytes at
        // base 0x100 give a line "00000100:" with 16 bytes and a line "00000110:" with 4.
        std::snprintf(cell, sizeof cell, "%08zX:", base + at);
        text += cell;
        for (std::size_t i = at; i < at + 16 && i < bytes.size(); ++i) {
            std::snprintf(cell, sizeof cell, " %02X", bytes[i]);
            text += cell;
        }
        text += '\n';
    }
    return text;
}

void expectGoldenText(const std::string& name, const std::string& actual) {
    const fs::path path = goldenDir() / name;
    if (regeneratingGolden()) {
        writeText(path, actual);
        return;
    }
    // A missing golden file still fails the test, and the actual output is written so it can be
    // inspected.
    if (!fs::exists(path)) {
        ADD_FAILURE() << "no expected output " << path << " (actual in "
                      << writeActual(name, actual) << "); run scripts/regenerate-golden.sh";
        return;
    }
    const std::string expected = readText(path);
    if (expected == actual) return;
    ADD_FAILURE() << name << " differs from " << path << " (actual in " << writeActual(name, actual)
                  << "):\n"
                  << lineDiff(expected, actual);
}

GoldenDigest digestOf(std::span<const std::uint8_t> bytes) {
    GoldenDigest digest;
    digest.length = bytes.size();
    digest.sha256 = sha256Hex(bytes);
    digest.chunkSize = 64;
    while (digest.chunkSize * kMaxChunks < bytes.size()) digest.chunkSize *= 2;
    for (std::size_t at = 0; at < bytes.size(); at += digest.chunkSize)
        digest.chunks.push_back(
            chunkDigest(bytes.subspan(at, std::min(digest.chunkSize, bytes.size() - at))));
    return digest;
}

GoldenTable::GoldenTable(fs::path path) : path_(std::move(path)) {
    std::ifstream in(path_);
    for (std::string line; std::getline(in, line);) {
        // The name runs up to the first tab, so it may hold spaces. The other fields are read as
        // whitespace-separated tokens.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, chunks;
        GoldenDigest digest;
        std::getline(fields, name, '\t');
        fields >> digest.length >> digest.sha256 >> digest.chunkSize >> chunks;
        std::istringstream list(chunks);
        for (std::string chunk; std::getline(list, chunk, ',');) digest.chunks.push_back(chunk);
        // A later row with the same name replaces an earlier one.
        rows_[name] = digest;
    }
}

const GoldenDigest* GoldenTable::find(const std::string& name) const {
    const auto row = rows_.find(name);
    // The pointer stays valid until that row is erased or the table is destroyed.
    return row == rows_.end() ? nullptr : &row->second;
}

void GoldenTable::set(const std::string& name, const GoldenDigest& digest) {
    rows_[name] = digest;
}
void GoldenTable::erase(const std::string& name) {
    rows_.erase(name);
}

void GoldenTable::save() const {
    std::ostringstream text;
    text << "# Expected outputs of the shared corpus: name, length, SHA-256, chunk size and the\n"
            "# first 8 hex digits of each chunk's SHA-256. Written by "
            "scripts/regenerate-golden.sh.\n";
    // std::map iterates in name order, so the saved file does not depend on the order rows were
    // set.
    for (const auto& [name, digest] : rows_) {
        text << name << '\t' << digest.length << '\t' << digest.sha256 << '\t' << digest.chunkSize
             << '\t';
        for (std::size_t i = 0; i < digest.chunks.size(); ++i)
            text << (i ? "," : "") << digest.chunks[i];
        text << '\n';
    }
    writeText(path_, text.str());
}

void expectGoldenDigest(GoldenTable& table, const std::string& name,
                        std::span<const std::uint8_t> actual) {
    const GoldenDigest seen = digestOf(actual);
    if (regeneratingGolden()) {
        table.set(name, seen);
        // Each regenerated row rewrites the whole table file.
        table.save();
        return;
    }
    const GoldenDigest* expected = table.find(name);
    if (!expected) {
        ADD_FAILURE() << "no expected output for " << name << " in the golden table; run "
                      << "scripts/regenerate-golden.sh";
        return;
    }
    // Only the length and the whole hash decide a pass. The chunk digests serve only to locate a
    // difference.
    if (expected->length == seen.length && expected->sha256 == seen.sha256) return;

    // The first chunk, cut the way the expectation was cut, whose digest differs.
    std::size_t at = 0;
    std::size_t chunk = 0;
    // Walks the actual bytes cut with the expectation's chunk size, stopping at the first chunk
    // whose digest differs, the end of the chunk list or the end of the actual bytes. at is then
    // where that chunk starts.
    for (; chunk < expected->chunks.size() && at < actual.size();
         ++chunk, at += expected->chunkSize) {
        const auto piece = actual.subspan(at, std::min(expected->chunkSize, actual.size() - at));
        if (chunkDigest(piece) != expected->chunks[chunk]) break;
    }
    const std::size_t end =
        std::min(at + expected->chunkSize, std::max(actual.size(), expected->length));
    const fs::path written = writeActual(
        name, std::string_view(reinterpret_cast<const char*>(actual.data()), actual.size()));
    // shown keeps the dump of up to 64 bytes inside the actual bytes.
    const std::size_t shown = std::min(at, actual.size());
    std::ostringstream where;
    // Example: with chunk size 64, an actual of 256 bytes that is a prefix of a 300-byte
    // expectation agrees on chunks 0 to 3. at becomes 256, equal to the shorter length, so the
    // message reads "the first 256 bytes agree" with an empty dump.
    if (at >= std::min(actual.size(), expected->length))
        where << "the first " << std::min(actual.size(), expected->length)
              << " bytes agree; the lengths differ";
    else
        where << "first difference at an offset in [0x" << std::hex << std::uppercase << at
              << ", 0x" << end << ")";
    ADD_FAILURE() << name << ": output differs from its golden row (expected " << expected->length
                  << " bytes, sha256 " << expected->sha256 << "; got " << seen.length
                  << " bytes, sha256 " << seen.sha256 << ")\n"
                  << where.str() << "; actual written to " << written << "\nactual bytes there:\n"
                  << hexDump(
                         actual.subspan(shown, std::min<std::size_t>(64, actual.size() - shown)),
                         shown);
}

}  // namespace tobrine::testing
