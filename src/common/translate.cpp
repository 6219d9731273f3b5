#include "common/translate.h"

#include <atomic>

namespace tobrine::common {

namespace {
std::atomic<Translator> installed{nullptr};
}

void installTranslator(Translator translator) {
    installed.store(translator);
}

std::string translate(const char* context, const char* source) {
    const Translator translator = installed.load();
    return translator != nullptr ? translator(context, source) : std::string(source);
}

}  // namespace tobrine::common
