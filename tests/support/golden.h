#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

// Golden outputs: what a translator produced once, kept so that any later change to its output
// shows up as a failing test with the difference, not as "no error".
//
// Small outputs of our own fixtures are stored whole, as text (hex dumps for binary output), in
// tests/data/golden. Outputs of the shared corpus, whose files are not ours to copy, are stored
// as a length, a SHA-256 and short digests of up to kMaxChunks equal chunks, which locate the
// first difference without holding the bytes.
//
// With TOBRINE_REGENERATE_GOLDEN=1 in the environment every check stores what it sees instead
// of comparing (scripts/regenerate-golden.sh).
namespace tobrine::testing {

bool regeneratingGolden();

// tests/data/golden in the source tree, and the build folder's golden-actual, where a mismatch
// leaves "<name>.actual".
std::filesystem::path goldenDir();
std::filesystem::path actualDir();

// 16 bytes a line behind a hex offset (counted from `base`), so binary outputs compare and diff
// as text.
std::string hexDump(std::span<const std::uint8_t> bytes, std::size_t base = 0);

// Compares `actual` with goldenDir()/name. On a mismatch writes actualDir()/"<name>.actual" and
// fails with a line diff.
void expectGoldenText(const std::string& name, const std::string& actual);

struct GoldenDigest {
    std::size_t length = 0;
    std::string sha256;
    std::size_t chunkSize = 0;
    std::vector<std::string> chunks;  // the first 8 hex digits of each chunk's SHA-256
    bool operator==(const GoldenDigest&) const = default;
};

inline constexpr std::size_t kMaxChunks = 32;
GoldenDigest digestOf(std::span<const std::uint8_t> bytes);

// Rows of "name, length, SHA-256, chunk size, chunk digests", tab-separated, '#' for comments.
class GoldenTable {
  public:
    explicit GoldenTable(std::filesystem::path path);
    const GoldenDigest* find(const std::string& name) const;
    const std::map<std::string, GoldenDigest>& rows() const { return rows_; }
    void set(const std::string& name, const GoldenDigest& digest);
    void erase(const std::string& name);
    void save() const;

  private:
    std::filesystem::path path_;
    std::map<std::string, GoldenDigest> rows_;
};

// Compares `actual` with the table's row `name` (regenerating: updates the row and saves the
// table). On a mismatch writes actualDir()/"<file name of name>.actual" and fails with the
// lengths and the first chunk that differs.
void expectGoldenDigest(GoldenTable& table, const std::string& name,
                        std::span<const std::uint8_t> actual);

}  // namespace tobrine::testing
