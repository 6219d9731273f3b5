#include "link/device_session.h"

namespace tobrine::link {

DeviceSession::DeviceSession(projects::ProjectList& projects, common::MessageSink& sink,
                             WorkerEvents& events, WorkerSettings settings, LinkTimeouts timeouts)
    : projects_(projects),
      sink_(sink),
      events_(events),
      settings_(std::move(settings)),
      link_(port_, timeouts) {}

DeviceSession::~DeviceSession() {
    close();
}

result::Code DeviceSession::open(const std::string& portPath, unsigned baud) {
    close();
    const result::Code code = port_.open(portPath, baud);
    if (!result::succeeded(code)) return code;
    info_ = {};
    info_.portPath = portPath;
    info_.baud = baud;
    worker_ = std::make_unique<CKtvUsbThread>(link_, info_, projects_, sink_, events_, settings_);
    port_.setCancelFlag(&worker_->cancelFlag());
    if (!worker_->launch()) {
        worker_.reset();
        port_.close();
        return result::kPortOpenFailed;
    }
    return result::kSuccess;
}

result::Code DeviceSession::readDeviceInfo() {
    if (!port_.isOpen() || !isIdle()) return result::kDeviceInfoWriteFailed;
    // Fills the device's own fields only; the port path and baud rate stay.
    info_.inLoader = false;
    const result::Code code = link_.getDeviceInfo(info_);
    if (code != result::kDeviceInfoNoReply || !link_.loaderAnswers()) return code;
    // Silent to Get device information, yet its loader answers: an update was cut short and
    // only a new one can bring it back.
    DeviceInfo loader;
    loader.portPath = info_.portPath;
    loader.baud = info_.baud;
    loader.firmwareVersion = 0xFF;
    loader.inLoader = true;
    info_ = loader;
    return result::kSuccess;
}

void DeviceSession::close() {
    // The worker is joined before the port goes away, so no step ever sees a closed port.
    if (worker_) worker_->stop();
    port_.setCancelFlag(nullptr);
    worker_.reset();
    port_.close();
}

}  // namespace tobrine::link
