/*
 * Finds the first local file among a drag's URLs, and accepts or ignores drag and drop events
 * depending on whether there is one.
 */
#include "ui_qt/dropped_file.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace tobrine::ui_qt {

QString droppedLocalFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    // Remote URLs are skipped, so a drag with a web link before a file still yields the file.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

void acceptLocalFileDrag(QDragEnterEvent* event) {
    if (droppedLocalFile(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

QString takeDroppedLocalFile(QDropEvent* event) {
    QString file = droppedLocalFile(event->mimeData());
    if (file.isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
    return file;
}

}  // namespace tobrine::ui_qt
