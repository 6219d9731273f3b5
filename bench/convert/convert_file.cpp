// tobrine_convert_bench DATAFILE OUT: converts a data file for a FLASH/EEPROM target over SPI
// (image blocks) and writes the project's data buffer to OUT.
#include <cstdio>
#include <memory>
#include <string>

#include "common/message_sink.h"
#include "convert/converter.h"

namespace {

// Prints every message to stderr and answers no to every question, so the conversion never waits
// on input.
class StderrSink final : public tobrine::common::MessageSink {
  public:
    void show(const tobrine::common::Message& message) override {
        std::fprintf(stderr, "%s\n", message.text.c_str());
    }
    bool ask(std::string_view, std::string_view) override { return false; }
};

}  // namespace

// Exit codes: 2 for wrong usage; 1 when the conversion fails, OUT cannot be opened, or not every
// byte is written; 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATAFILE OUT\n", argv[0]);
        return 2;
    }
    tobrine::convert::ConversionRequest request;
    request.dataFile = argv[1];
    request.target = tobrine::targets::TargetCodes{tobrine::targets::Family::FlashEeprom,
                                                   tobrine::targets::Device::Spi};
    StderrSink sink;
    const auto result = tobrine::convert::convertDataFile(request, sink);
    if (result.status != tobrine::result::kSuccess) {
        std::fprintf(stderr, "%s\n", tobrine::result::errorText(result.status).c_str());
        return 1;
    }
    // The deleter closes OUT on every return path; a null handle from fopen is caught below.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(argv[2], "wb"), &std::fclose);
    if (!out ||
        std::fwrite(result.data.data(), 1, result.data.size(), out.get()) != result.data.size())
        return 1;
    return 0;
}
