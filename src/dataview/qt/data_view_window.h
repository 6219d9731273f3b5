#pragma once

#include <QDialog>

#include <array>
#include <optional>

#include "dataview/hex_rows.h"
#include "dataview/project_compare.h"
#include "projects/project_record.h"

class QLabel;
class QLineEdit;
class QComboBox;
class QTableView;

// The data view: one project's bytes (its header fields and target block decoded above them),
// or two projects side by side with the differing bytes marked. Go to address, find bytes or
// text, copy as hex; in a comparison, step through the differing runs with F3 / Shift+F3.
namespace tobrine::dataview::qt {

class HexTableModel;

struct PaneSource {
    QString title;  // where the project comes from: the project list, a file
    projects::ProjectRecord record;
};

class DataViewWindow : public QDialog {
    Q_OBJECT
  public:
    DataViewWindow(PaneSource first, std::optional<PaneSource> second, QWidget* parent = nullptr);

    int paneCount() const { return second_ ? 2 : 1; }
    QTableView* table(int pane) const { return tables_.at(std::size_t(pane)); }
    HexTableModel* model(int pane) const { return models_.at(std::size_t(pane)); }
    const std::vector<RangeDifference>& differences() const { return comparison_.ranges; }
    QString summaryText() const;
    // A line under the panes, for what the view cannot show by itself.
    void setNote(const QString& text);

    // The offset (from the project's start) of the current byte of the first pane.
    std::optional<std::uint64_t> currentOffset() const;
    void showOffset(std::uint64_t offset);
    // An address as the first pane shows it (in the project area); false when outside.
    bool goToAddress(const QString& text);
    // From the current byte; false when nothing (more) is found or the pattern is not valid.
    bool find(const QString& text, PatternKind kind, Direction direction);
    // The selected bytes of the focused pane, from its first to its last selected byte.
    QString selectionAsHex() const;
    bool stepDifference(Direction direction);

  private:
    QWidget* buildPane(int pane, const PaneSource& source);
    QWidget* buildTools();
    void syncScrolling();
    void status(const QString& text);

    PaneSource first_;
    std::optional<PaneSource> second_;
    ProjectComparison comparison_;
    std::array<QTableView*, 2> tables_{};
    std::array<HexTableModel*, 2> models_{};
    QLineEdit* address_ = nullptr;
    QLineEdit* pattern_ = nullptr;
    QComboBox* patternKind_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace tobrine::dataview::qt
