// Not a test: the pictures of the data view and the compare view for the README, made from
// the first project of a project file (scripts/screenshots.sh packs the demo's).
#include <QApplication>
#include <QPixmap>

#include <cstdio>

#include "common/message_sink.h"
#include "dataview/qt/data_view_window.h"
#include "projects/project_file.h"

int main(int argc, char** argv) {
    using namespace tobrine;
    if (argc != 3) {
        std::fprintf(stderr, "usage: data_view_screenshots OUTDIR PROJECT.pprj\n");
        return 2;
    }
    QApplication app(argc, argv);
    projects::ProjectList list;
    common::SilentSink sink;
    if (!projects::openProjectFile(argv[2], list, sink) || list.empty()) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const auto& record = list.record(0);
    const auto save = [&](QWidget& window, const char* name) {
        window.show();
        QApplication::processEvents();
        if (!window.grab().save(dir + QLatin1Char('/') + QLatin1String(name))) std::exit(1);
    };

    dataview::qt::DataViewWindow view({QStringLiteral("Project list"), record}, std::nullopt);
    view.resize(900, 640);
    save(view, "data_view.png");

    // What a field device might hold instead: another description, three bytes changed.
    projects::ProjectRecord other = record;
    other.description.set("configuration flash, rev B");
    for (const std::size_t at : {0x20U, 0x21U, 0x95U})
        if (at < other.dataImage.size()) other.dataImage[at] ^= 0x5A;
    dataview::qt::DataViewWindow compare(
        {QStringLiteral("Project list"), record},
        dataview::qt::PaneSource{QStringLiteral("field_device.pprj"), other});
    compare.resize(1560, 640);
    compare.stepDifference(dataview::Direction::Forward);
    compare.stepDifference(dataview::Direction::Forward);
    save(compare, "compare_view.png");
    return 0;
}
