/*
 * Turns the ParallelBoard settings into a backend factory for the parallel link. Each opened entry
 * gets a BoardBackend that owns a FlashModel and a SimulatedBoard built on it. The flash is loaded
 * from the state file when the backend is made and saved back when it is destroyed.
 * parallelBackends falls back to the ppdev backends when the setting is absent or empty.
 */
#include "emu/parallel_board.h"

#include <system_error>

#include "link/device_info.h"

namespace tobrine::emu {

namespace {

// The board with its own flash, saved to the state file when the link lets it go.
class BoardBackend final : public link::PinBackend {
  public:
    BoardBackend(std::uint32_t size, std::uint32_t sectorSize, const BoardSetting& setting)
        : flash_(size, sectorSize), stateFile_(setting.stateFile) {
        // A failed load (no file yet, or another size) is not reported; the board then starts with
        // an erased flash.
        if (!stateFile_.empty()) flash_.load(stateFile_);
        board_.emplace(flash_, setting.options);
    }
    ~BoardBackend() override {
        // The save result is ignored, since a destructor has no way to report it.
        if (!stateFile_.empty()) flash_.save(stateFile_);
    }

    void writeLatch(std::uint16_t latch) override { board_->writeLatch(latch); }
    bool readInput() override { return board_->readInput(); }
    void wait(std::chrono::microseconds duration) override { board_->wait(duration); }

  private:
    FlashModel flash_;
    std::filesystem::path stateFile_;
    // An optional, so the board can be built in the constructor body after flash_ holds the loaded
    // image.
    std::optional<SimulatedBoard> board_;
};

}  // namespace

std::optional<BoardSetting> parallelBoardSetting(const common::SettingsStore& store) {
    const auto value = store.text(common::kSettingsGroup, "ParallelBoard");
    if (!value || value->empty()) return std::nullopt;
    BoardSetting setting;
    // "memory" leaves stateFile empty, so nothing is loaded or saved.
    if (*value != "memory") setting.stateFile = *value;
    // Any non-zero number keeps switch 4 on; without the key the BoardOptions default stays.
    if (const auto dip = store.number(common::kSettingsGroup, "ParallelBoardDip4"))
        setting.options.dipSwitch4 = *dip != 0;
    return setting;
}

link::ParallelBackendFactory simulatedBoards(const BoardSetting& setting) {
    // Captures the setting by value, so the factory outlives the store; the port info and error
    // text are not used.
    return [setting](const link::SSerInfo&, std::string&) -> std::unique_ptr<link::PinBackend> {
        // 4 << 20 is 4194304 bytes, the size used when there is no state file yet.
        std::uint32_t size = 4u << 20;
        std::error_code ec;
        if (!setting.stateFile.empty()) {
            const auto fileSize = std::filesystem::file_size(setting.stateFile, ec);
            // A file that cannot be sized, such as one not yet created, keeps the 4 MByte default.
            if (!ec) size = static_cast<std::uint32_t>(fileSize);
        }
        const link::FlashGeometry* geometry = link::geometryForSize(size);
        // A size that matches no geometry falls back to the first table entry.
        if (geometry == nullptr) geometry = &link::kFlashGeometries[0];
        // flashSizeMinusOne + 1 gives the byte count of the flash.
        return std::make_unique<BoardBackend>(geometry->flashSizeMinusOne + 1, geometry->sectorSize,
                                              setting);
    };
}

link::ParallelBackendFactory parallelBackends(const common::SettingsStore& store) {
    if (auto setting = parallelBoardSetting(store)) return simulatedBoards(*setting);
    return link::ppdevBackends();
}

}  // namespace tobrine::emu
