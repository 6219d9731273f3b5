/*
 * Tests stepThroughParameters, which walks a parameter table row by row through a dialog view, and
 * dialogSetup, which builds the labels, prompt, help and choices for one row.
 * ScriptedParameterDialog replays queued presses and records each setup it is shown. The number of
 * setups therefore counts how often the dialog opened, and each setup's entry shows the value its
 * row started with.
 */
#include "config_tool/parameter_editor.h"

#include <gtest/gtest.h>

#include "recording_sink.h"
#include "scripted_views.h"

namespace tobrine::config_tool {
namespace {

using testing::back;
using testing::cancel;
using testing::ScriptedParameterDialog;
using testing::type;

// Three rows are enough to show the first, a middle and the last parameter.
std::vector<Parameter> threeRows() {
    // The I2C table's first rows are the device name and the total flash size, followed by a third
    // row.
    auto rows = defaultParameters(ConfigInterface::I2c);
    rows.resize(3);
    return rows;
}

// Only names[0] is checked, against row 0's text after the run.
struct SteppingCase {
    const char* name;
    std::deque<testing::Press> presses;
    bool success;
    std::vector<std::string> names;  // the device name after the run ("" unset)
    int dialogs;                     // how often the dialog was shown
};

TEST(Stepping, EndsAsTheButtonsSay) {
    // Back on the first row ends a run successfully, and so does Close on the last row. Cancel
    // elsewhere fails the run but keeps the values already entered. In the last case, each empty
    // entry is refused without a new setup: the first "" is followed by "A" on row 0, and the
    // second "" by Cancel on row 1, which gives 2 dialogs.
    const SteppingCase cases[] = {
        {"Back on the first parameter", {back()}, true, {""}, 1},
        {"all entered", {type("A"), type("1"), type("2")}, true, {"A"}, 3},
        {"Close on the last parameter", {type("A"), type("1"), cancel()}, true, {"A"}, 3},
        {"Cancel in the middle keeps values", {type("A"), cancel()}, false, {"A"}, 2},
        {"Back then forward again",
         {type("A"), back(), type("B"), type("1"), type("2")},
         true,
         {"B"},
         5},
        {"refused entry stays", {type(""), type("A"), type(""), cancel()}, false, {"A"}, 2},
    };
    for (const SteppingCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = threeRows();
        ScriptedParameterDialog dialog;
        dialog.presses = c.presses;
        tobrine::testing::RecordingSink sink;
        EXPECT_EQ(stepThroughParameters(rows, ConfigInterface::I2c, dialog, sink), c.success);
        EXPECT_EQ(rows[0].text, c.names[0]);
        EXPECT_EQ(static_cast<int>(dialog.setups.size()), c.dialogs);
    }
}

TEST(Stepping, DialogLabelsFollowThePosition) {
    auto rows = threeRows();
    ScriptedParameterDialog dialog;
    // Trace: row 0 gets 24LC64 and row 1 gets 8192; Back on row 2 and Back on row 1 reach row 0
    // again; X is entered there and Cancel follows on row 1, giving 6 setups and a failed run.
    dialog.presses = {type("24LC64"), type("8192"), back(), back(), type("X"), cancel()};
    tobrine::testing::RecordingSink sink;
    EXPECT_FALSE(stepThroughParameters(rows, ConfigInterface::I2c, dialog, sink));
    ASSERT_EQ(dialog.setups.size(), 6u);
    // The second visit of a row starts from what was entered.
    EXPECT_EQ(dialog.setups[2].entry.text, "");
    EXPECT_EQ(dialog.setups[3].entry.text, "8192");
    EXPECT_EQ(dialog.setups[4].entry.text, "24LC64");
    EXPECT_EQ(dialog.setups[0].continueLabel, "&Continue");
    EXPECT_EQ(dialog.setups[0].cancelLabel, "&Cancel");
    // Back stays enabled on the first row of a table run, because pressing it there ends the run.
    EXPECT_TRUE(dialog.setups[0].backEnabled);
    EXPECT_EQ(dialog.setups[1].prompt, "Total flash memory size (bytes)");
    EXPECT_EQ(dialog.setups[1].help, "");

    // One value edited alone: Save instead of Continue, no Back; Close on the last row.
    auto spi = defaultParameters(ConfigInterface::Spi);
    // The arguments are the row, whether it is edited alone, and whether it is the last row;
    // spi.back() is the sector erase mask row.
    const auto single = dialogSetup(spi.back(), true, true);
    EXPECT_EQ(single.continueLabel, "&Save");
    EXPECT_EQ(single.cancelLabel, "&Close");
    EXPECT_FALSE(single.backEnabled);
    EXPECT_EQ(single.help, "Erase up to 256 individual Sectors by setting corresponding bits");
    // SPI row 7 is the clock frequency list with its 14 choices.
    EXPECT_EQ(dialogSetup(spi[7], false, false).choices.size(), 14u);
}

}  // namespace
}  // namespace tobrine::config_tool
