#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "common/settings_store.h"
#include "emu/simulated_board.h"
#include "link/parallel_session.h"

// A simulated board behind the port entries COM1 to COM3, so the parallel link can be tried
// without a parallel port. It is switched on by the setting "ParallelBoard" (a string in the
// program's settings group): the path of a flash state file, the raw flash image that
// `tobrine-emu --state` keeps too, or "memory" for a flash that lives only while connected.
// "ParallelBoardDip4" = 0 turns the board's DIP switch 4 off.
namespace tobrine::emu {

struct BoardSetting {
    std::filesystem::path stateFile;  // empty: in memory only
    BoardOptions options;
};

// The setting, or nullopt when it is not given.
std::optional<BoardSetting> parallelBoardSetting(const common::SettingsStore& store);

// Each opened entry gets a board whose flash is loaded from the state file (4, 8 or 16 MByte,
// from the file's size; 4 MByte when there is none yet) and saved back when the link closes.
link::ParallelBackendFactory simulatedBoards(const BoardSetting& setting);

// The simulated board when the setting asks for one, else the real ports.
link::ParallelBackendFactory parallelBackends(const common::SettingsStore& store);

}  // namespace tobrine::emu
