#include "common/temporary_files.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace tobrine::common {

namespace {

constexpr std::size_t kSlots = 8;
constexpr std::size_t kPathMax = 4096;

struct Slot {
    std::atomic<int> state{0};  // 0 free, 1 being filled or emptied, 2 holds a path
    char path[kPathMax] = {};
};

std::array<Slot, kSlots> slots;

}  // namespace

TemporaryFileGuard::TemporaryFileGuard(const std::filesystem::path& path) {
    const std::string& text = path.native();
    if (text.size() >= kPathMax) return;
    for (std::size_t i = 0; i < kSlots; ++i) {
        int expected = 0;
        if (!slots[i].state.compare_exchange_strong(expected, 1)) continue;
        std::memcpy(slots[i].path, text.c_str(), text.size() + 1);
        slots[i].state.store(2);
        slot_ = static_cast<int>(i);
        return;
    }
}

TemporaryFileGuard::~TemporaryFileGuard() {
    if (slot_ >= 0) slots[static_cast<std::size_t>(slot_)].state.store(0);
}

void removeTemporaryFiles() {
    for (Slot& slot : slots)
        if (slot.state.load() == 2) ::unlink(slot.path);
}

}  // namespace tobrine::common
