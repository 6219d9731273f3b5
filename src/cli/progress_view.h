#pragma once

#include <cstdio>
#include <string>

#include "link/worker_events.h"

// Shows a running operation: a progress bar with the status text when stderr is a terminal,
// plain status lines otherwise, or one JSON object per line on stdout.
namespace tobrine::cli {

enum class ProgressStyle { Bar, Lines, Json };

ProgressStyle progressStyleFor(bool json);

class ProgressView {
  public:
    explicit ProgressView(ProgressStyle style) : style_(style) {}

    void show(const link::WorkerEvent& event);
    // Ends a bar line so that later output starts on a fresh line.
    void finish();
    const std::string& lastStatus() const { return lastStatus_; }

  private:
    void drawBar();

    ProgressStyle style_;
    std::string lastStatus_;
    int position_ = 0;
    bool barShown_ = false;
};

}  // namespace tobrine::cli
