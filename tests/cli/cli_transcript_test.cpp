// A scripted session of tobrine-cli against tobrine-emu, kept whole: every command's stdout,
// stderr and exit status, text and --json, compared byte for byte with the stored transcript.
// Only what differs between runs is replaced: the temporary folder, the pseudo-terminal's path
// and name, times and rates.
#include <sys/file.h>

#include <regex>

#include "cli_test_fixture.h"
#include "golden.h"
#include "link/firmware_update.h"

namespace tobrine::cli {
namespace {

class CliTranscript : public CliEndToEnd {
  protected:
    void startDevice() {
        startEmu({"--serial", "GOLD-1", "--board-id", "0x0102", "--variant", "1"});
    }

    std::string normalised(std::string text) const {
        const auto replaceAll = [&](const std::string& from, const std::string& to) {
            for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos;
                 at += to.size())
                text.replace(at, from.size(), to);
        };
        replaceAll(dir_.string(), "<DIR>");
        replaceAll(port(), "<PTY>");
        text = std::regex_replace(text, std::regex(R"(pts/[0-9]+)"), "<PTS>");
        text = std::regex_replace(text, std::regex(R"( in [0-9]+\.[0-9] s \([^)]*\))"),
                                  " in <SECONDS> s (<RATE>)");
        text = std::regex_replace(text, std::regex(R"("seconds":[-+.e0-9]+)"),
                                  "\"seconds\":<SECONDS>");
        return text;
    }

    // Runs one command and appends what it showed to the transcript.
    void step(const std::vector<std::string>& args) {
        const CliRun run = cli(args);
        std::string line = "$ tobrine-cli";
        for (const auto& a : args) line += " " + a;
        transcript_ += normalised(line) + "\n[exit " + std::to_string(run.status) + "]\n";
        transcript_ += "--- stdout\n" + normalised(run.out);
        transcript_ += "--- stderr\n" + normalised(run.err) + "\n";
    }

    void flipFlashByte(std::size_t at) {
        emu_.stop();
        auto flash = common::readFile(path("flash.bin"));
        ASSERT_TRUE(flash);
        (*flash)[at] ^= 0x01;
        write("flash.bin", *flash);
        startDevice();
    }

    std::string transcript_;
};

// A long mixed list in words, a small project in --json events (every progress step is one).
TEST_F(CliTranscript, ASessionShowsTheSameTextEventsAndStatusesAsBefore) {
    writeMixedManifest();
    Bytes small(3000);
    for (std::size_t i = 0; i < small.size(); ++i) small[i] = static_cast<std::uint8_t>(i * 7);
    write("small.bin", small);
    std::ofstream(path("small.toml")) << "[[project]]\ndescription = \"small project\"\n"
                                         "family = \"FLASH\"\ninterface = \"SPI\"\n"
                                         "part = \"M25P16\"\ndata = \"small.bin\"\n";
    {
        std::ofstream out(path("fw.ktv"), std::ios::binary);
        const auto head =
            link::buildFirmwareHeader({link::kFirmwareSignature, 0x37, 812, 16, 0x0102, 1});
        out.write(reinterpret_cast<const char*>(head.data()), head.size());
        out << ":0400000001020300F6\r\n:00000001FF\r\n";
    }
    startDevice();

    step({"ports"});
    step({"ports", "--json"});
    step({"info"});
    step({"info", "--port", port(), "--json"});
    step({"pack", path("line.toml"), "-o", path("line.pprj"), "--flash", "4M"});
    step({"pack", path("small.toml"), "-o", path("small.pprj"), "--port", port()});
    step({"show", path("line.pprj")});
    step({"show", path("small.pprj"), "--json"});

    step({"write", path("line.pprj"), "--port", port()});
    step({"verify", path("line.pprj")});
    step({"read", "-o", path("back.pprj")});
    step({"read", "-o", path("back.pprj")});  // exists: the question, refused

    step({"write", path("small.pprj"), "--json"});
    step({"verify", path("small.pprj"), "--json"});
    step({"read", "-o", path("back.pprj"), "--yes", "--json"});

    {  // Another program holds the port.
        const int fd = ::open(port().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        step({"verify", path("small.pprj"), "--port", port()});
        step({"erase", "--port", port(), "--json"});
        ::close(fd);
    }

    // One byte of the project's data, behind its header and the block's head.
    flipFlashByte(0x108);
    step({"verify", path("small.pprj")});
    step({"verify", path("small.pprj"), "--json"});
    step({"write", path("small.pprj"), "-q"});

    step({"erase"});
    step({"read", "-o", path("empty.pprj")});

    step({"firmware", path("fw.ktv")});  // the question needs --yes
    step({"firmware", path("fw.ktv"), "--yes"});
    step({"info"});
    step({"erase", "--json"});  // firmware 3.7: the compatibility question, refused
    step({"firmware", path("fw.ktv"), "--yes", "--json"});

    testing::expectGoldenText("cli_session.txt", transcript_);
}

}  // namespace
}  // namespace tobrine::cli
