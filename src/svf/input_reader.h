#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>

// The scanner pulls its text in blocks from one of these, so a file is streamed and never held
// whole in memory.
namespace tobrine::svf {

class InputReader {
  public:
    virtual ~InputReader() = default;
    // Up to `max` bytes into `buffer`; 0 at the end or on failure (see failed()).
    virtual std::size_t read(char* buffer, std::size_t max) = 0;
    virtual bool failed() const { return false; }
};

class FileReader final : public InputReader {
  public:
    explicit FileReader(const std::filesystem::path& path);
    ~FileReader() override;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    std::size_t read(char* buffer, std::size_t max) override;
    bool failed() const override;

  private:
    std::FILE* file_ = nullptr;
};

class MemoryReader final : public InputReader {
  public:
    explicit MemoryReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t read(char* buffer, std::size_t max) override;

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace tobrine::svf
