#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "emu_process.h"
#include "window_driver.h"

// A window test's world: a folder of its own that holds the settings file, the records
// database and the emulator's flash; the real window, the answerer of its modal questions, and
// tobrine-emu behind it.
namespace tobrine::app::qt::testing {

class EmulatedWindowTest : public ::testing::Test {
  protected:
    explicit EmulatedWindowTest(std::string folderPrefix) : prefix_(std::move(folderPrefix)) {}

    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / (prefix_ + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ::setenv("TOBRINE_SETTINGS", (dir_ / "settings.conf").c_str(), 1);
        ::setenv("TOBRINE_RECORDS", (dir_ / "records.sqlite").c_str(), 1);
    }
    void TearDown() override {
        ui_.close();
        emu_.stop();
        std::filesystem::remove_all(dir_);
    }

    // tobrine-emu with a 4 MB flash kept in the folder, quick erases, and `args`.
    void startEmu(std::vector<std::string> args = {}) {
        args.insert(args.end(),
                    {"--flash", "4M", "--erase-ms", "1", "--state", (dir_ / "flash.bin").string()});
        std::string error;
        ASSERT_TRUE(emu_.start(TOBRINE_EMU_PATH, args, error)) << error;
    }

    // Opens the window and connects it to the emulator, the Get Data question answered No.
    void connectWindow() {
        ASSERT_TRUE(ui_.open());
        ASSERT_TRUE(ui_.choosePort(emu_.ptyPath()));
        answers_.expect(Answer::no());
        ASSERT_TRUE(ui_.click(Control::ConnectButton));
        ASSERT_EQ(ui_.window->text(Control::ConnectionStatus), "Connected");
        answers_.take();
    }

    std::filesystem::path dir_;
    tobrine::testing::EmuProcess emu_;
    WindowHarness ui_;
    ModalAnswerer answers_;

  private:
    std::string prefix_;
};

}  // namespace tobrine::app::qt::testing
