#include "ui_qt/dropped_file.h"

#include <QMimeData>
#include <QUrl>

namespace tobrine::ui_qt {

QString droppedLocalFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

}  // namespace tobrine::ui_qt
