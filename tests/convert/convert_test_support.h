/*
 * Shared helpers for the convert tests. TempDir gives each test a private folder, and writeFile
 * and readBytes move bytes between files and vectors. blocksOf splits an image back into address
 * and data pairs and checks that it closes with exactly one end block. runReader drives a reader
 * through the same sizing and filling passes the dispatcher uses. Block, with its PrintTo, lets
 * gtest compare blocks and print them by address and size.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_sink.h"
#include "convert/byte_stream.h"
#include "convert/image_format.h"
#include "convert/image_writer.h"

namespace tobrine::convert::testing {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempDir {
  public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The suite name, test name and process id keep distinct tests and parallel runs apart.
        std::string name = std::string("tobrine_convert_") + info->test_suite_name() + "_" +
                           info->name() + "_" + std::to_string(::getpid());
        // Names of parameterised gtest tests contain '/', which would otherwise split the name
        // into subfolders.
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = fs::temp_directory_path() / name;
        // Clears any leftover folder of the same name, so each test starts empty.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    fs::path operator/(std::string_view name) const { return path_ / name; }

  private:
    fs::path path_;
};

inline std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

inline void writeFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}
inline void writeFile(const fs::path& path, std::string_view text) {
    writeFile(path, bytesOf(text));
}

inline std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Block {
    std::uint32_t address = 0;
    std::vector<std::uint8_t> data;
    bool operator==(const Block&) const = default;
};

inline void PrintTo(const Block& b, std::ostream* os) {
    *os << "{0x" << std::hex << b.address << ", " << std::dec << b.data.size() << " bytes}";
}

// The data blocks of an image that must end with exactly one end block.
inline std::vector<Block> blocksOf(std::span<const std::uint8_t> image) {
    std::vector<Block> blocks;
    // The callback copies each data block's bytes after its header and returns true, so the walk
    // goes on to the end.
    const ImageWalk walk = walkImage(image, [&](const ImageBlock& b) {
        const auto* data = image.data() + b.offset + kBlockHeaderSize;
        blocks.push_back({b.address, {data, data + b.length}});
        return true;
    });
    EXPECT_EQ(walk.end, ImageWalkEnd::EndBlock);
    // walk.offset is where the walk stopped at the end block, so the rest of the image must be
    // exactly that block.
    EXPECT_EQ(image.size() - walk.offset, kEndBlockSize) << "bytes after the end block";
    return blocks;
}

// Runs a reader the way the dispatcher does, over text in memory: a sizing pass, then a
// filling pass into a buffer of that size. Returns the image, empty when the reader gave 0.
template <typename Reader>
std::vector<std::uint8_t> runReader(Reader reader, std::string_view text,
                                    common::MessageSink& sink) {
    const auto bytes = bytesOf(text);
    ByteStream sizing(bytes);
    // This writer has no buffer, so the first pass only yields the size.
    ImageWriter counter;
    const std::size_t size = reader(sizing, counter, sink);
    if (size == 0) return {};
    std::vector<std::uint8_t> image(size);
    ByteStream filling(bytes);
    ImageWriter writer(image);
    // The filling pass must report the same size as the sizing pass.
    EXPECT_EQ(reader(filling, writer, sink), size);
    return image;
}

}  // namespace tobrine::convert::testing
