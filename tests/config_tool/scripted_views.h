#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/message_sink.h"
#include "config_tool/config_dialog.h"
#include "config_tool/parameter_editor.h"
#include "recording_sink.h"
#include "targets/custom/temp_dir.h"

namespace tobrine::config_tool::testing {

// One press in the parameter dialog, with what was typed or chosen before it.
struct Press {
    DialogButton button = DialogButton::Continue;
    std::string text;
    int choice = 0;
    bool keep = false;  // Continue with what the dialog started with
};

inline Press type(std::string text) {
    return {DialogButton::Continue, std::move(text), 0};
}
inline Press choose(int choice) {
    return {DialogButton::Continue, "", choice};
}
inline Press keep() {
    return {DialogButton::Continue, "", 0, true};
}
inline Press back() {
    return {DialogButton::Back, "", 0};
}
inline Press cancel() {
    return {DialogButton::Cancel, "", 0};
}

// Plays the scripted presses; a refused entry keeps the dialog open for the next press, as the
// real dialog does. An empty script cancels.
class ScriptedParameterDialog final : public ParameterDialogView {
  public:
    DialogButton run(const ParameterDialogSetup& setup,
                     const std::function<bool(const ParameterEntry&)>& accept) override {
        setups.push_back(setup);
        while (!presses.empty()) {
            const Press press = presses.front();
            presses.pop_front();
            if (press.button != DialogButton::Continue) return press.button;
            const ParameterEntry entry =
                press.keep ? setup.entry : ParameterEntry{press.text, press.choice};
            if (accept(entry)) return DialogButton::Continue;
        }
        return DialogButton::Cancel;
    }

    std::deque<Press> presses;
    std::vector<ParameterDialogSetup> setups;
};

// Presses that enter every value of a table in order, then accept the last one.
inline std::deque<Press> enterAll(const std::vector<std::string>& texts) {
    std::deque<Press> presses;
    for (const auto& t : texts) presses.push_back(type(t));
    return presses;
}

// Answers to the file dialogs, in order; none left is a cancel.
struct ScriptedFiles {
    std::optional<std::filesystem::path> next() {
        if (files.empty()) return std::nullopt;
        auto f = files.front();
        files.pop_front();
        return f;
    }
    std::deque<std::optional<std::filesystem::path>> files;
};

class ScriptedConfigView final : public ConfigDialogView {
  public:
    void selectTarget(int index) override { selectedTarget = index; }
    void setInterfaceItems(const std::vector<std::string>& items) override {
        interfaceItems = items;
    }
    void selectInterface(int index) override { selectedInterface = index; }
    void enable(ConfigControl control, bool on) override { enabled[control] = on; }
    void setList(const std::vector<std::string>& lines) override { list = lines; }
    void setConfigFileName(const std::string& path) override { fileName = path; }
    void setStatus(const std::string& text) override { status = text; }
    std::optional<std::filesystem::path> chooseFileToOpen(const FileDialogRequest& r) override {
        requests.push_back(r);
        return answers.next();
    }
    std::optional<std::filesystem::path> chooseFileToSave(const FileDialogRequest& r) override {
        requests.push_back(r);
        return answers.next();
    }
    common::MessageSink& messages() override { return sink; }
    ParameterDialogView& parameterDialog() override { return dialog; }

    bool isEnabled(ConfigControl control) const {
        auto it = enabled.find(control);
        return it != enabled.end() && it->second;
    }

    std::vector<std::string> interfaceItems;
    int selectedTarget = -1;
    int selectedInterface = -1;
    std::map<ConfigControl, bool> enabled;
    std::vector<std::string> list;
    std::string fileName;
    std::string status;
    ScriptedFiles answers;
    std::vector<FileDialogRequest> requests;
    tobrine::testing::RecordingSink sink;
    ScriptedParameterDialog dialog;
};

// A fresh folder per test, shared with the .pcfg reader tests.
using targets::testing::TempDirTest;

}  // namespace tobrine::config_tool::testing
