#pragma once

#include <QString>

class QMimeData;

// What the suite's windows take from a drag: one local file.
namespace tobrine::ui_qt {

// The first local file among the dragged URLs; empty when there is none.
QString droppedLocalFile(const QMimeData* data);

}  // namespace tobrine::ui_qt
