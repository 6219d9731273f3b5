/*
 * Drives the parameter dialog for one value and for a whole table. dialogSetup turns a parameter's
 * row into the dialog's texts, choices and starting entry. editParameter runs the view with
 * acceptEntry as its check, so the parameter changes only through an accepted entry, and maps the
 * button pressed to an EditResult. stepThroughParameters walks the table using that result to move
 * its index forward or back, or to stop.
 */
#include "config_tool/parameter_editor.h"

#include "common/translate.h"

namespace tobrine::config_tool {

ParameterDialogSetup dialogSetup(const Parameter& parameter, bool singleEdit, bool last) {
    ParameterDialogSetup setup;
    // The tables mark their prompts and help for translation in this context.
    setup.prompt =
        common::translate("ConfigParameters", std::string(parameter.row->prompt).c_str());
    if (!parameter.row->help.empty())
        setup.help =
            common::translate("ConfigParameters", std::string(parameter.row->help).c_str());
    for (const std::string_view choice : parameter.row->choices) setup.choices.emplace_back(choice);
    setup.entry = initialEntry(parameter);
    // A single edit saves the one value at once, so its Continue button reads Save and there is no
    // previous value to go back to.
    setup.continueLabel = singleEdit ? common::translate("ParameterEditor", "&Save")
                                     : common::translate("ParameterEditor", "&Continue");
    setup.cancelLabel = last ? common::translate("ParameterEditor", "&Close")
                             : common::translate("ParameterEditor", "&Cancel");
    setup.backEnabled = !singleEdit;
    return setup;
}

EditResult editParameter(Parameter& parameter, ConfigInterface interface, bool singleEdit,
                         bool last, ParameterDialogView& dialog, common::MessageSink& sink) {
    const DialogButton button =
        dialog.run(dialogSetup(parameter, singleEdit, last), [&](const ParameterEntry& entry) {
            return acceptEntry(parameter, interface, entry, sink);
        });
    switch (button) {
        case DialogButton::Continue:
            return EditResult::Accepted;
        case DialogButton::Back:
            // Back is disabled when one value is edited; a view that still reports it cancels.
            return singleEdit ? EditResult::Cancelled : EditResult::Back;
        case DialogButton::Cancel:
            // On the last parameter the Cancel button carries the Close label, so it finishes the
            // run with success instead of cancelling it.
            return last ? EditResult::Finished : EditResult::Cancelled;
    }
    // Reached only if the view returns a value outside the three buttons.
    return EditResult::Cancelled;
}

bool stepThroughParameters(std::vector<Parameter>& parameters, ConfigInterface interface,
                           ParameterDialogView& dialog, common::MessageSink& sink) {
    std::size_t i = 0;
    while (i < parameters.size()) {
        // This is recomputed each pass because Back can lower i again; with three parameters it is
        // true only at i == 2.
        const bool last = i + 1 == parameters.size();
        switch (editParameter(parameters[i], interface, false, last, dialog, sink)) {
            case EditResult::Accepted:
                ++i;
                break;
            case EditResult::Back:
                // Back on the first parameter has nowhere to go and ends the run as a success.
                if (i == 0) return true;
                --i;
                break;
            case EditResult::Finished:
                return true;
            case EditResult::Cancelled:
                return false;
        }
    }
    return true;
}

}  // namespace tobrine::config_tool
