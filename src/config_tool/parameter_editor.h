#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/message_sink.h"
#include "common/translate.h"
#include "config_tool/entry.h"
#include "config_tool/parameters.h"

// The "Configuration Parameter" dialog's logic: what it shows for one parameter, and stepping
// through a whole table with it.
namespace tobrine::config_tool {

inline constexpr const char* kParameterDialogTitle =
    TOBRINE_TRANSLATE_NOOP("ParameterEditor", "Configuration Parameter");

struct ParameterDialogSetup {
    std::string prompt;
    std::string help;                  // empty: the help box is hidden
    std::vector<std::string> choices;  // not empty: a choice list instead of the edit box
    ParameterEntry entry;              // what the dialog starts with
    std::string continueLabel;         // "&Continue", or "&Save" when one value is edited
    std::string cancelLabel;           // "&Cancel", or "&Close" on a table's last parameter
    bool backEnabled = true;
};

enum class DialogButton { Continue, Back, Cancel };

// Runs the dialog until the user leaves it. On Continue the dialog hands its entry to `accept`
// and stays open while that refuses; it returns Continue only after an accepted entry.
class ParameterDialogView {
  public:
    virtual ~ParameterDialogView() = default;
    virtual DialogButton run(const ParameterDialogSetup& setup,
                             const std::function<bool(const ParameterEntry&)>& accept) = 0;
};

ParameterDialogSetup dialogSetup(const Parameter& parameter, bool singleEdit, bool last);

enum class EditResult { Accepted, Back, Finished, Cancelled };

EditResult editParameter(Parameter& parameter, ConfigInterface interface, bool singleEdit,
                         bool last, ParameterDialogView& dialog, common::MessageSink& sink);

// Steps through every parameter: Continue goes on, Back goes back (on the first parameter it
// ends the run with success), Close on the last one ends with success, Cancel elsewhere ends
// with failure. Values entered before a Cancel stay in the parameters.
bool stepThroughParameters(std::vector<Parameter>& parameters, ConfigInterface interface,
                           ParameterDialogView& dialog, common::MessageSink& sink);

}  // namespace tobrine::config_tool
