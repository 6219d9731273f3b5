#pragma once

#include <cstddef>
#include <ostream>
#include <string_view>

#include "common/message_sink.h"

// Where the translator's texts go. The player's translator printed them: most to standard
// output, the illegal-token message to the error stream. Here a front end chooses: a message
// sink (the add-project flow shows why a file failed) or a pair of streams (the CLI).
namespace tobrine::svf {

// Output and Error: the texts the player's translator printed, to its standard output and its
// error stream. Note: what it never printed (the line where translation stopped); a message
// sink shows it, the streams that reproduce the old output leave it out.
enum class Channel { Output, Error, Note };

class Diagnostics {
  public:
    virtual ~Diagnostics() = default;
    // `text` is the complete printed text, ending with a line feed.
    virtual void report(Channel channel, common::MessageKind kind, std::string_view text) = 0;
    // False once further illegal-token texts would not be shown: they are not even made then.
    virtual bool showsMoreIllegalTokens() const { return true; }
};

// Each text becomes one message (trailing line feed removed). A file of binary garbage makes
// one illegal-token text per byte, so after kIllegalTokenLimit of them a single note says the
// rest are not shown; a sink that keeps its messages stays small.
class SinkDiagnostics final : public Diagnostics {
  public:
    static constexpr std::size_t kIllegalTokenLimit = 20;
    static constexpr std::string_view kMoreIllegalTokens =
        "Error: further illegal SVF language tokens are not reported";

    explicit SinkDiagnostics(common::MessageSink& sink) : sink_(sink) {}
    void report(Channel channel, common::MessageKind kind, std::string_view text) override;
    bool showsMoreIllegalTokens() const override { return illegalTokens_ <= kIllegalTokenLimit; }

  private:
    common::MessageSink& sink_;
    std::size_t illegalTokens_ = 0;
};

// Writes every text unchanged: Output texts to `out`, Error texts to `err`; no notes.
class StreamDiagnostics final : public Diagnostics {
  public:
    StreamDiagnostics(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
    void report(Channel channel, common::MessageKind kind, std::string_view text) override;

  private:
    std::ostream& out_;
    std::ostream& err_;
};

class NullDiagnostics final : public Diagnostics {
  public:
    void report(Channel, common::MessageKind, std::string_view) override {}
    bool showsMoreIllegalTokens() const override { return false; }
};

}  // namespace tobrine::svf
