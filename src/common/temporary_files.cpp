/*
 * Tracks up to eight temporary files so a signal handler can unlink them, and creates temporaries
 * beside a target under names that record the creating process. The slot table is global and
 * lock-free: a guard claims a free slot by compare-exchange, copies its path in, then publishes
 * it, and removeTemporaryFiles reads only published slots. createTemporaryBeside first sweeps
 * leftovers of dead processes for the same target, then lets mkstemp fill in the unique part.
 */
#include "common/temporary_files.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>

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
    // A path of 4096 bytes or more cannot fit the buffer together with its NUL; the guard then
    // stays unregistered with slot_ at -1.
    if (text.size() >= kPathMax) return;
    for (std::size_t i = 0; i < kSlots; ++i) {
        int expected = 0;
        // Only a slot at 0 is claimed. Moving it to 1 first keeps other guards out and keeps the
        // handler from reading a half-copied path.
        if (!slots[i].state.compare_exchange_strong(expected, 1)) continue;
        std::memcpy(slots[i].path, text.c_str(), text.size() + 1);
        // Published only after the copy, NUL included, so a handler that sees 2 reads a whole
        // path.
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

namespace {

constexpr std::string_view kMarker = ".tobrine-";
constexpr std::size_t kUniqueChars = 6;  // mkstemp's XXXXXX

std::string prefixFor(const std::filesystem::path& target) {
    return target.filename().string() + std::string(kMarker);
}

// The process id in a name "<prefix><pid>-XXXXXX"; 0 when the name is not one of ours.
long processOf(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return 0;
    name.remove_prefix(prefix.size());
    long pid = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (ec != std::errc() || pid <= 0) return 0;
    const std::string_view rest(end, static_cast<std::size_t>(name.data() + name.size() - end));
    // E.g. prefix "out.hex.tobrine-" and name "out.hex.tobrine-4242-a1B2c3" give 4242, because the
    // rest "-a1B2c3" is a dash plus six characters.
    return rest.size() == kUniqueChars + 1 && rest.front() == '-' ? pid : 0;
}

bool processRuns(long pid) {
    // Signal 0 only checks that the process exists. EPERM means it exists but belongs to another
    // user, so it counts as running.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

void removeStaleTemporaries(const std::filesystem::path& target) {
    namespace fs = std::filesystem;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = prefixFor(target);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long pid = processOf(name, prefix);
        // Skips names that are not ours, this process's own files, and any whose process still
        // runs.
        if (pid == 0 || pid == static_cast<long>(::getpid()) || processRuns(pid)) continue;
        struct stat info {};
        // lstat does not follow a symbolic link, so only a regular file owned by this effective
        // user is unlinked.
        if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid())
            ::unlink(it->path().c_str());
    }
}

int createTemporaryBeside(const std::filesystem::path& target, std::string& name) {
    removeStaleTemporaries(target);
    name = target.string() + std::string(kMarker) + std::to_string(::getpid()) + "-" +
           std::string(kUniqueChars, 'X');
    // mkstemp needs the name to end in six X and replaces them in place, which is why name is
    // built with them and handed over as writable data.
    return ::mkstemp(name.data());
}

}  // namespace tobrine::common
