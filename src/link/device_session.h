#pragma once

#include <memory>
#include <string>

#include "link/device_link.h"
#include "link/serial_port.h"
#include "link/worker.h"

// One connection to a device over a serial port, as the dialog and the CLI use it: open the
// port, read the device information, run operations on the worker, close.
//
// Thread safety: the owner's thread only. Operations run on the worker; see worker.h for what
// the owner may touch meanwhile.
namespace tobrine::link {

class DeviceSession {
  public:
    DeviceSession(projects::ProjectList& projects, common::MessageSink& sink, WorkerEvents& events,
                  WorkerSettings settings = {}, LinkTimeouts timeouts = {});
    ~DeviceSession();
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // Opens the port (its result code on failure) and starts the worker, idle.
    result::Code open(const std::string& portPath, unsigned baud);
    // Get device information; on success the sector table is kept for erasing. A device that
    // does not answer it but whose boot loader does is reported as success with inLoader set
    // in deviceInfo(): only a firmware update can be run on it. Only while no operation runs.
    result::Code readDeviceInfo();
    const DeviceInfo& deviceInfo() const { return info_; }
    // After a firmware update: the version the device now runs. Only while no operation runs.
    void setFirmwareVersion(std::uint8_t version, std::uint32_t build) {
        info_.firmwareVersion = version;
        info_.build = build;
    }

    bool start(Operation operation) { return worker_ && worker_->start(operation); }
    bool startFirmwareUpdate(const FirmwareJob& job) {
        return worker_ && worker_->startFirmwareUpdate(job);
    }
    bool isIdle() { return !worker_ || worker_->idle(); }
    bool done() const { return worker_ && worker_->done(); }
    bool waitUntilIdle(std::chrono::milliseconds timeout) {
        return !worker_ || worker_->waitUntilIdle(timeout);
    }

    // Ends the worker (a running operation is abandoned after its current step) and waits for
    // it; the port stays open until close().
    void stopWorker() {
        if (worker_) worker_->stop();
    }
    // Stops the worker (a running operation is abandoned after its current step), then purges
    // and closes the port. Harmless when not open.
    void close();
    bool isOpen() const { return port_.isOpen(); }
    // Why the port could not be opened (path and reason); empty after a good open.
    const std::string& portError() const { return port_.lastError(); }

  private:
    projects::ProjectList& projects_;
    common::MessageSink& sink_;
    WorkerEvents& events_;
    WorkerSettings settings_;
    SerialPort port_;
    DeviceLink link_;
    DeviceInfo info_;
    std::unique_ptr<CKtvUsbThread> worker_;
};

}  // namespace tobrine::link
