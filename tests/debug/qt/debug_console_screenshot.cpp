// Draws the debug console after a Flash Map and a status read on a simulated board, and saves
// the window as a PNG (the path is the first argument). Used by scripts/screenshots-debug.sh.
#include <QApplication>
#include <QTimer>

#include "debug/qt/debug_dialog.h"
#include "emu/loopback_transport.h"
#include "emu/simulated_board.h"
#include "emu/virtual_device.h"
#include "link/parallel_link.h"
#include "link/worker.h"
#include "projects/project_list.h"

using tobrine::targets::Device;
using tobrine::targets::Family;

namespace {

using namespace tobrine;

projects::ProjectRecord record(std::uint16_t number, std::size_t length, const char* text) {
    projects::ProjectRecord r;
    r.number = number;
    r.codes = {Family::FlashEeprom, Device::Jtag};
    r.description.set(text);
    r.fileListText.set("data.bin");
    r.dataFileName.set("data.bin");
    r.assignImages(std::vector<std::uint8_t>(length, 0x5A), {});
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;

    // Two projects written over the USB path into the flash the board then shares.
    emu::VirtualDevice device{emu::DeviceOptions{}};
    emu::LoopbackTransport transport(device);
    link::DeviceLink usb(transport);
    link::DeviceInfo info;
    if (usb.getDeviceInfo(info) != result::kSuccess) return 1;
    projects::ProjectList list;
    list.setGeometry({info.firmwareVersion, info.flashSizeMinusOne, info.sectorMask});
    list.append(record(1, 70000, "board configuration flash"));
    list.append(record(2, 12000, "sensor firmware"));
    common::SilentSink silent;
    list.layOut(silent);
    link::EventQueue events;
    {
        link::CKtvUsbThread worker(usb, info, list, silent, events);
        worker.launch();
        worker.start(link::Operation::Update);
        worker.waitUntilIdle(std::chrono::seconds(60));
    }

    emu::SimulatedBoard board(device.flash());
    link::ParallelLink link(board);
    debug::DebugConsole console(silent);
    console.setFlash(&link.flash());
    console.selectCommand(7);
    console.setAddressText("00010000");
    console.setDataText("00");
    debug::CTobrineDebug dialog(console);
    QTimer::singleShot(0, &dialog, [&] {
        console.flashMap();
        dialog.setStatusText("Status Register: SRWD:0 BP2:0 BP1:0 BP0:0 WEL:0 WIP:0");
        dialog.adjustSize();
        dialog.grab().save(QString::fromLocal8Bit(argv[1]));
        dialog.accept();
    });
    dialog.run();
    return 0;
}
