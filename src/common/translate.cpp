#include "common/translate.h"

#include <atomic>
#include <cstring>
#include <utility>

namespace tobrine::common {

namespace {

std::atomic<Translator> installed{nullptr};

// The conversions of a printf pattern, each with its flags, width and length ("%08X", "%ld"),
// in order; "%%" takes no figure and is left out.
std::string conversions(const char* pattern) {
    std::string found;
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (*p != '%') continue;
        const std::size_t length = 1 + std::strspn(p + 1, "-+ #0123456789.*hlqjztL");
        const char kind = p[length];
        if (kind == '\0') {
            found.append(p, length);  // a broken tail differs from any whole conversion
            break;
        }
        if (kind != '%') found.append(p, length + 1).push_back('|');
        p += length;
    }
    return found;
}

}  // namespace

void installTranslator(Translator translator) {
    installed.store(translator);
}

std::string translate(const char* context, const char* source) {
    const Translator translator = installed.load();
    return translator != nullptr ? translator(context, source) : std::string(source);
}

bool sameConversions(const char* a, const char* b) {
    return conversions(a) == conversions(b);
}

TranslatedPattern::TranslatedPattern(std::string translated, const char* source)
    : text_(sameConversions(translated.c_str(), source) ? std::move(translated)
                                                        : std::string(source)) {}

TranslatedPattern translatePattern(const char* context, const char* source) {
    return {translate(context, source), source};
}

}  // namespace tobrine::common
