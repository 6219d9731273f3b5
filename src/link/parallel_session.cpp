/*
 * Wraps a ParallelLink and its worker thread as a LinkSession. open gets a pin backend from the
 * factory, builds the link over it and launches the worker. Identification, the DIP switch check,
 * the version read and shutdown run directly on the link. The device info is held here and shared
 * with the worker by reference, and teardown goes worker, link, backend, because each refers to
 * the next.
 */
#include "link/parallel_session.h"

#include "common/translate.h"
#include "link/parallel_link.h"
#include "link/parallel_worker.h"
#include "link/ppdev_port.h"

namespace tobrine::link {

namespace {

class ParallelLinkSession final : public LinkSession {
  public:
    ParallelLinkSession(const SessionContext& context, ParallelBackendFactory backends)
        : context_(context), backends_(std::move(backends)) {}
    ~ParallelLinkSession() override { close(); }

    result::Code open(const SSerInfo& port, unsigned) override {
        // Reopening first tears down any earlier worker, link and backend.
        close();
        openError_.clear();
        // When the factory gives no backend, it writes its reason into openError_.
        backend_ = backends_(port, openError_);
        if (!backend_) return result::kParallelIdentifyFailed;
        link_ = std::make_unique<ParallelLink>(*backend_);
        info_ = {};
        info_.firmwareVersion = 0xFF;  // not known until the loader is asked (FW Update)
        info_.secondVersion = 0xFF;
        info_.portPath = port.devicePath;
        // The worker holds references to link_ and info_, so both must live until worker_ is
        // reset.
        worker_ = std::make_unique<CKtvParallelThread>(*link_, info_, context_.projects,
                                                       context_.workerSink, context_.events,
                                                       context_.worker);
        if (!worker_->launch()) {
            // A worker that fails to launch is torn down together with the link and backend, which
            // leaves the session closed.
            close();
            return result::kParallelIdentifyFailed;
        }
        return result::kSuccess;
    }

    std::string openError() const override { return openError_; }

    result::Code identify() override {
        if (!link_) return result::kParallelIdentifyFailed;
        std::array<std::uint8_t, 3> id{};
        const result::Code code = link_->identify(info_, id);
        // valid is set from this call's outcome, so a failed identify clears it.
        info_.valid = result::succeeded(code);
        return code;
    }
    const DeviceInfo& deviceInfo() const override { return info_; }
    void setFirmwareVersion(std::uint8_t version, std::uint32_t build) override {
        info_.firmwareVersion = version;
        info_.build = build;
    }

    // Before open, or after stopWorker, the worker is gone, so these calls report false.
    bool start(Operation operation) override { return worker_ && worker_->start(operation); }
    bool startFirmwareUpdate(const FirmwareJob& job) override {
        return worker_ && worker_->startFirmwareUpdate(job);
    }
    bool isIdle() override { return worker_ && worker_->idle(); }

    bool usbLink() const override { return false; }
    bool dipSwitchAllowsUpdate() override { return link_ && link_->dipSwitchSet(); }
    result::Code readFirmwareVersion() override {
        if (!link_) return result::kParallelIdentifyFailed;
        // The version byte read replaces the 0xFF set at open. This path always reports success.
        info_.firmwareVersion = link_->readFirmwareVersion();
        return result::kSuccess;
    }
    void shutdown() override {
        if (link_) link_->shutdown();
    }
    SpiFlash* debugFlash() override { return link_ ? &link_->flash() : nullptr; }

    void stopWorker() override { worker_.reset(); }  // the lines stay for shutdown()
    void close() override {
        worker_.reset();  // stops and joins the thread first
        link_.reset();
        backend_.reset();
    }

  private:
    SessionContext context_;
    ParallelBackendFactory backends_;
    std::string openError_;
    std::unique_ptr<PinBackend> backend_;
    std::unique_ptr<ParallelLink> link_;
    DeviceInfo info_;
    std::unique_ptr<CKtvParallelThread> worker_;
};

}  // namespace

ParallelBackendFactory ppdevBackends() {
    return [](const SSerInfo& port, std::string& error) -> std::unique_ptr<PinBackend> {
        // The port list names the entries "COM1" to "COM3"; a full device path also serves.
        std::string path;
        // A path starting with a slash is opened as given. Otherwise the entry's port name must
        // map to a port index.
        if (port.devicePath.starts_with('/')) {
            path = port.devicePath;
        } else if (const auto index = parallelPortIndex(port.portName)) {
            path = parallelPortPath(*index);
        } else {
            error = common::translatePattern("ParallelSession", "No parallel port for the entry %s")
                        .fill(port.portName.c_str());
            return nullptr;
        }
        auto backend = std::make_unique<PpdevPort>();
        // open receives the same error string, so its reason reaches openError().
        if (!result::succeeded(backend->open(path, error))) return nullptr;
        return backend;
    };
}

std::unique_ptr<LinkSession> makeParallelLinkSession(const SessionContext& context,
                                                     ParallelBackendFactory backends) {
    return std::make_unique<ParallelLinkSession>(context, std::move(backends));
}

}  // namespace tobrine::link
