#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/main_dialog.h"
#include "app/main_dialog_view.h"
#include "records/phase_clock.h"
#include "records/record_store.h"

// The window's own device operations in the records database, as tobrine-cli keeps them: each
// Update, Verify, Get Data, Erase all and firmware update appends one record when it ends.
namespace tobrine::app::qt {

class WindowRecords {
  public:
    explicit WindowRecords(std::filesystem::path database = records::defaultRecordsPath());

    // Every worker event, before the dialog takes it; a finished operation is recorded here.
    void observe(const DialogEvent& event, const MainDialog& dialog);

  private:
    void finish(const link::OperationOutcome& outcome, const MainDialog& dialog);
    double now() const;

    std::filesystem::path database_;
    std::unique_ptr<records::RecordStore> store_;
    bool active_ = false;
    std::uint64_t connection_ = 0;
    std::chrono::steady_clock::time_point started_;
    std::string startedUtc_;
    records::PhaseClock phases_;
    std::string status_;
    std::optional<link::CompareDifference> difference_;
};

}  // namespace tobrine::app::qt
