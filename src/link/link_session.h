#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/message_sink.h"
#include "common/result_codes.h"
#include "link/device_info.h"
#include "link/device_link.h"
#include "link/discovery.h"
#include "link/firmware_update.h"
#include "link/worker.h"
#include "link/worker_events.h"
#include "projects/project_list.h"

// One open link to a device and its worker, whatever carries it (the USB serial bridge or the
// parallel port), as the dialog logic drives it. A factory picks the implementation for a port
// entry, so a new link plugs in without the logic knowing it.
//
// Thread rules: every member is called on the owner's thread. The worker calls the context's
// events and worker sink on its own thread (see worker.h); start() returns at once.
namespace tobrine::link {

class SpiFlash;

// What a link's worker gets from its owner. The references outlive the session.
struct SessionContext {
    projects::ProjectList& projects;
    common::MessageSink& workerSink;  // called on the worker thread
    WorkerEvents& events;             // called on the worker thread
    WorkerSettings worker;
    LinkTimeouts timeouts;
};

class LinkSession {
  public:
    virtual ~LinkSession() = default;

    // Opens the link for the entry and starts its worker, idle; the result code on failure.
    virtual result::Code open(const SSerInfo& port, unsigned baud) = 0;
    // Why the last open failed (the path and the system's reason); empty when not known.
    virtual std::string openError() const { return {}; }
    // Reads what the device says of itself (USB: Get device information; parallel: its
    // identification); USB: a device only its boot loader answers gives success with
    // deviceInfo().inLoader set. Only while the worker is idle.
    virtual result::Code identify() = 0;
    virtual const DeviceInfo& deviceInfo() const = 0;
    // After a successful firmware update: the version byte and build of the file. Only while
    // the worker is idle.
    virtual void setFirmwareVersion(std::uint8_t version, std::uint32_t build) = 0;

    // Begins an operation on the worker; false when it is not idle.
    virtual bool start(Operation operation) = 0;
    virtual bool startFirmwareUpdate(const FirmwareJob& job) = 0;
    virtual bool isIdle() = 0;

    // Link-specific steps of the dialog's flows; the USB link needs none of them.
    virtual bool usbLink() const { return true; }
    // Update's DIP switch check (parallel link); true when Update may go ahead.
    virtual bool dipSwitchAllowsUpdate() { return true; }
    // FW Update reads the firmware version byte first on the parallel link.
    virtual result::Code readFirmwareVersion() { return result::kSuccess; }
    // Disconnect outside simulation mode: the parallel link's own shutdown.
    virtual void shutdown() {}
    // The storage flash's SPI lines for the debug console (parallel link); nullptr when the
    // link has none. Only while the worker is idle.
    virtual SpiFlash* debugFlash() { return nullptr; }

    // Ends the worker (a running operation stops after its current step) and waits for it; the
    // link stays open for shutdown(). No operation can start afterwards; close() follows.
    virtual void stopWorker() = 0;
    // Stops a running operation after its current step, waits for the worker, closes the link.
    // Harmless when not open.
    virtual void close() = 0;
};

// Makes the session for a port entry; nullptr when no link serves it.
using LinkFactory =
    std::function<std::unique_ptr<LinkSession>(const SSerInfo& port, const SessionContext&)>;

// The serial link over the port's device path.
std::unique_ptr<LinkSession> makeUsbLinkSession(const SessionContext& context);

// USB entries get the serial link; the parallel-port entries COM1-COM3 the parallel link on
// /dev/parport0-2.
std::unique_ptr<LinkSession> makeDefaultLinkSession(const SSerInfo& port,
                                                    const SessionContext& context);

}  // namespace tobrine::link
