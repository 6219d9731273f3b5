#pragma once

#include <string>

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

}  // namespace tobrine::common
