/*
 * Shared helpers for the worker tests. They build project records filled with position-dependent
 * byte patterns, lay lists out for a device's geometry or save them to a project file. They also
 * turn the worker's event queue into an Outcome that tests compare field by field. UsbDeviceBench
 * wires a VirtualDevice through a LoopbackTransport into a DeviceLink, reads the device
 * information, gives the project list its geometry and launches a CKtvUsbThread. Its run() then
 * starts one operation and returns its events once the worker is idle again.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "common/message_sink.h"
#include "emu/loopback_transport.h"
#include "emu/virtual_device.h"
#include "link/device_info.h"
#include "link/worker.h"
#include "link/worker_events.h"
#include "projects/project_file.h"
#include "projects/project_list.h"
#include "recording_sink.h"

namespace tobrine::link::testing {

// Bytes that differ from position to position and from 0x00 / 0xFF, so a misplaced copy shows.
inline std::vector<std::uint8_t> pattern(std::size_t length, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(length);
    // Example with seed 0x80: the bytes run 0x81, 0x88, 0x8F and so on, wrapping modulo 256.
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7 + 1);
    return bytes;
}

inline projects::ProjectRecord makeRecord(std::uint16_t number, std::size_t dataLength,
                                          const std::string& description) {
    projects::ProjectRecord record;
    record.number = number;
    record.codes = {targets::Family::Xilinx, targets::Device::Jtag};
    record.description.set(description);
    record.fileListText.set("data.hex");
    record.dataFileName.set("data.hex");
    // The data pattern is seeded with the project number, so each project's bytes differ from the
    // others'. The second image is the same 40-byte pattern for every record.
    record.assignImages(pattern(dataLength, static_cast<std::uint8_t>(number)), pattern(40, 0x80));
    return record;
}

inline projects::AreaGeometry geometryOf(const DeviceInfo& info) {
    // Copies the three fields in the order AreaGeometry takes them.
    return {info.firmwareVersion, info.flashSizeMinusOne, info.sectorMask};
}

// Three projects of one, two and three sectors, laid out with their images built.
inline void appendThreeProjects(projects::ProjectList& list, const DeviceInfo& info) {
    // The geometry must be set before layOut can place the projects.
    list.setGeometry(geometryOf(info));
    list.append(makeRecord(1, 300, "first"));
    list.append(makeRecord(2, 70000, "second"));
    // With sectors 0x10000 bytes apart, 300 bytes fit one sector, 70000 need two and 140000 need
    // three.
    list.append(makeRecord(3, 140000, "third"));
    common::SilentSink sink;
    // Any messages from the lay-out go to a sink that discards them.
    list.layOut(sink);
}

// A project file of projects with these data lengths, laid out for a 4 MB device.
inline bool writeProjectFile(const std::filesystem::path& path,
                             const std::vector<std::size_t>& dataLengths) {
    projects::ProjectList list;
    // 0x3FFFFF takes the place of flashSizeMinusOne, giving the 4 MB area, with 0xFFFF as the
    // sector mask.
    list.setGeometry({0x36, 0x3FFFFF, 0xFFFF});
    for (std::size_t i = 0; i < dataLengths.size(); ++i)
        list.append(link::testing::makeRecord(static_cast<std::uint16_t>(i + 1), dataLengths[i],
                                              "project " + std::to_string(i + 1)));
    common::SilentSink yes(true);
    // True only when the save reports Saved; any other SaveResult counts as failure.
    return projects::saveProjectFile(path, list, yes) == projects::SaveResult::Saved;
}

// The texts and the done flag of the events the worker sent.
struct Outcome {
    // Status texts in the order the worker sent them.
    std::vector<std::string> statuses;
    std::vector<int> progress;
    // Set once a FinishedEvent was seen. done and outcome then come from that event, the last one
    // winning if there were several.
    bool finished = false;
    bool done = false;
    OperationOutcome outcome;
    std::vector<TransferProgress> transfers;
    std::vector<CompareDifference> differences;

    const std::string& lastStatus() const {
        // A static empty string keeps the returned reference valid when no status was sent.
        static const std::string none;
        return statuses.empty() ? none : statuses.back();
    }
};

// Each event is tested against every alternative, but only the one it holds is recorded.
inline Outcome drain(EventQueue& queue) {
    Outcome o;
    for (const WorkerEvent& e : queue.take()) {
        if (const auto* s = std::get_if<StatusEvent>(&e)) o.statuses.push_back(s->text);
        if (const auto* p = std::get_if<ProgressEvent>(&e)) o.progress.push_back(p->position);
        if (const auto* t = std::get_if<TransferEvent>(&e)) o.transfers.push_back(t->progress);
        if (const auto* d = std::get_if<DifferenceEvent>(&e))
            o.differences.push_back(d->difference);
        if (const auto* f = std::get_if<FinishedEvent>(&e)) {
            o.finished = true;
            o.done = f->done();
            o.outcome = f->outcome;
        }
    }
    return o;
}

// Starts an operation, waits until the worker is idle again and takes its events.
inline Outcome runToIdle(DeviceWorker& worker, EventQueue& events, Operation operation) {
    // EXPECT rather than ASSERT, so a refused start or a time-out still drains and returns
    // whatever was queued.
    EXPECT_TRUE(worker.start(operation));
    EXPECT_TRUE(worker.waitUntilIdle(std::chrono::seconds(120)));
    Outcome o = drain(events);
    // The done flag of the end event must agree with what the worker reports afterwards.
    EXPECT_EQ(o.done, worker.done());
    return o;
}

// The USB worker on the in-process virtual device (virtual clock), launched and idle.
struct UsbDeviceBench {
    explicit UsbDeviceBench(emu::DeviceOptions options = {}, WorkerSettings settings = {})
        : device(std::move(options)), transport(device), link(transport) {
        // The device information is read before the list geometry and the worker are set up, since
        // both take it.
        EXPECT_EQ(link.getDeviceInfo(info), result::kSuccess);
        list.setGeometry(geometryOf(info));
        worker = std::make_unique<CKtvUsbThread>(link, info, list, sink, events, settings);
        EXPECT_TRUE(worker->launch());
    }
    Outcome run(Operation operation) { return runToIdle(*worker, events, operation); }

    emu::VirtualDevice device;
    emu::LoopbackTransport transport;
    DeviceLink link;
    DeviceInfo info;
    projects::ProjectList list;
    tobrine::testing::RecordingSink sink;
    EventQueue events;
    // Held by pointer so it is built only after info and list are ready.
    std::unique_ptr<CKtvUsbThread> worker;
};

}  // namespace tobrine::link::testing
