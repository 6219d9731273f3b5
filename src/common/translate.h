#pragma once

#include <string>

#include "common/format.h"

// Texts the windows show go through here, so that a front end can show them in the user's
// language while the logic below it stays free of any toolkit. Until a front end installs a
// translator every text comes back unchanged (the CLI never installs one: it stays English).
//
// Call it with string literals, translate("Context", "Text"), so the translation tools find the
// text; a text with figures is translated as a pattern first and filled in afterwards.
namespace tobrine::common {

using Translator = std::string (*)(const char* context, const char* source);

// Installed once at start-up, before any worker thread runs; nullptr restores the identity.
void installTranslator(Translator translator);

std::string translate(const char* context, const char* source);

// A printf pattern in the user's language, to be filled in with its figures. A translation whose
// conversions (%d, %s, ...) differ from the source's is not used: it would read the figures
// wrongly.
class TranslatedPattern {
  public:
    TranslatedPattern(std::string translated, const char* source);
    template <typename... Figures>
    std::string fill(Figures... figures) const {
        return format(text_.c_str(), figures...);
    }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// translate() for a pattern; the translation tools know this name as a spelling of translate.
TranslatedPattern translatePattern(const char* context, const char* source);

// True when both patterns take the same figures in the same order.
bool sameConversions(const char* a, const char* b);

}  // namespace tobrine::common

// Marks a literal in a table for the translation tools; the text is translated where it is
// shown, with translate() and the same context.
#define TOBRINE_TRANSLATE_NOOP(context, text) text
