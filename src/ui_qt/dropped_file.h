#pragma once

#include <QString>

class QDragEnterEvent;
class QDropEvent;
class QMimeData;

// What the suite's windows take from a drag: one local file.
namespace tobrine::ui_qt {

// The first local file among the dragged URLs; empty when there is none.
QString droppedLocalFile(const QMimeData* data);

// A window's drag handlers: a drag that brings a local file is accepted, any other ignored;
// the drop gives its file (empty: nothing taken).
void acceptLocalFileDrag(QDragEnterEvent* event);
QString takeDroppedLocalFile(QDropEvent* event);

}  // namespace tobrine::ui_qt
