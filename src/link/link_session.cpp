/*
 * Supplies the USB serial implementation of LinkSession, which passes each call on to one
 * DeviceSession built from the session context. It also picks between that session and the
 * parallel-port session for a port entry.
 */
#include "link/link_session.h"

#include "link/device_session.h"
#include "link/parallel_session.h"

namespace tobrine::link {

namespace {

// The USB serial bridge: the port at the entry's device path, the USB worker.
class UsbLinkSession final : public LinkSession {
  public:
    // The DeviceSession takes the projects, worker sink, events, worker settings and timeouts from
    // the context. The optional link-specific members keep LinkSession's defaults.
    explicit UsbLinkSession(const SessionContext& context)
        : session_(context.projects, context.workerSink, context.events, context.worker,
                   context.timeouts) {}

    result::Code open(const SSerInfo& port, unsigned baud) override {
        return session_.open(port.devicePath, baud);
    }
    std::string openError() const override { return session_.portError(); }
    // Identification on this link is the Get device information exchange.
    result::Code identify() override { return session_.readDeviceInfo(); }
    const DeviceInfo& deviceInfo() const override { return session_.deviceInfo(); }
    void setFirmwareVersion(std::uint8_t version, std::uint32_t build) override {
        session_.setFirmwareVersion(version, build);
    }
    bool start(Operation operation) override { return session_.start(operation); }
    bool startFirmwareUpdate(const FirmwareJob& job) override {
        return session_.startFirmwareUpdate(job);
    }
    bool isIdle() override { return session_.isIdle(); }
    void stopWorker() override { session_.stopWorker(); }
    void close() override { session_.close(); }

  private:
    DeviceSession session_;
};

}  // namespace

std::unique_ptr<LinkSession> makeUsbLinkSession(const SessionContext& context) {
    return std::make_unique<UsbLinkSession>(context);
}

std::unique_ptr<LinkSession> makeDefaultLinkSession(const SSerInfo& port,
                                                    const SessionContext& context) {
    // Any entry not flagged as a USB link gets the parallel session over the real ppdev ports.
    if (!port.usbLink) return makeParallelLinkSession(context, ppdevBackends());
    return makeUsbLinkSession(context);
}

}  // namespace tobrine::link
