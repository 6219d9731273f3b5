#pragma once

#include "app/main_dialog_view.h"

namespace tobrine::app {

// The view's busy cursor for as long as a command runs.
class BusyCursor {
  public:
    explicit BusyCursor(MainDialogView& view) : view_(view) { view_.setBusy(true); }
    ~BusyCursor() { view_.setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

  private:
    MainDialogView& view_;
};

}  // namespace tobrine::app
