/*
 * Sends translator texts either to a message sink, with illegal-token errors capped, or unchanged
 * to two streams.
 */
#include "svf/diagnostics.h"

#include <string>

namespace tobrine::svf {

void SinkDiagnostics::report(Channel channel, common::MessageKind kind, std::string_view text) {
    if (channel == Channel::Error) {
        ++illegalTokens_;
        // The first 20 errors pass, the 21st becomes the single cap note, and later ones are
        // dropped.
        if (illegalTokens_ > kIllegalTokenLimit + 1) return;
        if (illegalTokens_ == kIllegalTokenLimit + 1) text = kMoreIllegalTokens;
    }
    while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    sink_.show({kind, std::string(text), {}});
}

void StreamDiagnostics::report(Channel channel, common::MessageKind, std::string_view text) {
    if (channel == Channel::Note) return;
    (channel == Channel::Output ? out_ : err_) << text;
}

}  // namespace tobrine::svf
