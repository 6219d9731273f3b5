/*
 * Builds the data view dialog around one or two hex panes, each a QTableView over its own
 * HexTableModel filled with the record's projectBytes and addressed from its startOffset. With a
 * second source, the constructor compares the two records, gives both models the same marked
 * ranges, and couples their scroll bars and current cells, so the first pane's offset stands for
 * both. Go to, find and difference stepping all read and move the first pane through currentOffset
 * and showOffset, while copy reads whichever pane has focus. Panes must be built before models_
 * and tables_ are read, and the summary only after comparison_ is set.
 */
#include "dataview/qt/data_view_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include "dataview/header_summary.h"
#include "dataview/qt/hex_table_model.h"

namespace tobrine::dataview::qt {

namespace {

// Latin-1 maps each byte to exactly one character, so record text and hex dumps come through byte
// for byte.
QString qs(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Keeps only the offsets of each run and drops the region and first bytes; marking, counting and
// stepping need nothing more.
std::vector<ByteRange> rangesOf(const std::vector<RangeDifference>& differences) {
    std::vector<ByteRange> ranges;
    ranges.reserve(differences.size());
    for (const auto& d : differences) ranges.push_back(d.range);
    return ranges;
}

}  // namespace

DataViewWindow::DataViewWindow(PaneSource first, std::optional<PaneSource> second, QWidget* parent)
    : QDialog(parent), first_(std::move(first)), second_(std::move(second)) {
    setObjectName(QStringLiteral("data_view"));
    setWindowTitle(second_ ? tr("Compare project %1").arg(first_.record.number)
                           : tr("Project %1 data").arg(first_.record.number));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);

    auto* top = new QVBoxLayout(this);
    top->addWidget(buildTools());
    auto* panes = new QHBoxLayout;
    // Pane 0 comes first because buildPane fills models_[0] and tables_[0], which the comparison
    // below reads.
    panes->addWidget(buildPane(0, first_));
    if (second_) {
        const auto bytesA = models_[0]->bytes();
        panes->addWidget(buildPane(1, *second_));
        // The runs cover the whole image, header area included, and their image offsets are valid
        // in both panes, so both models get one list; the checksums stay 0, as compareProject
        // leaves them.
        comparison_ = compareProject(first_.record, bytesA, second_->record, models_[1]->bytes());
        const auto marked = rangesOf(comparison_.ranges);
        models_[0]->setMarked(marked);
        models_[1]->setMarked(marked);
        // This needs both tables, so it runs only after the second pane is built.
        syncScrolling();
    }
    top->addLayout(panes, 1);
    // The summary is built after the comparison, since summaryText counts comparison_.ranges.
    summary_ = new QLabel(summaryText());
    note_ = new QLabel;
    note_->setWordWrap(true);
    // The note stays hidden until setNote gets non-empty text.
    note_->hide();
    status_ = new QLabel;
    top->addWidget(summary_);
    top->addWidget(note_);
    top->addWidget(status_);

    // Each shortcut is parented to the dialog, so it lives and dies with it.
    const auto shortcut = [this](const QKeySequence& keys, auto slot) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
    };
    // In a comparison, F3 steps through the differences; with one pane it repeats the search from
    // the current byte, as Find next does.
    shortcut(QKeySequence(Qt::Key_F3), [this] {
        if (second_)
            stepDifference(Direction::Forward);
        else
            find(pattern_->text(), PatternKind(patternKind_->currentIndex()), Direction::Forward);
    });
    shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] {
        if (second_)
            stepDifference(Direction::Backward);
        else
            find(pattern_->text(), PatternKind(patternKind_->currentIndex()), Direction::Backward);
    });
    shortcut(QKeySequence::Copy, [this] { QApplication::clipboard()->setText(selectionAsHex()); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_G), [this] { address_->setFocus(); });
    shortcut(QKeySequence::Find, [this] { pattern_->setFocus(); });
    // Two panes get nearly twice the width of one.
    resize(second_ ? 1500 : 820, 720);
}

// Builds only the tool row; the difference buttons depend on second_, which the constructor's
// initializers have already set before this runs.
QWidget* DataViewWindow::buildTools() {
    auto* tools = new QWidget;
    auto* row = new QHBoxLayout(tools);
    row->setContentsMargins(0, 0, 0, 0);
    auto* goLabel = new QLabel(tr("&Go to:"));
    address_ = new QLineEdit;
    address_->setPlaceholderText(tr("address (hex)"));
    address_->setMaximumWidth(130);
    goLabel->setBuddy(address_);
    connect(address_, &QLineEdit::returnPressed, this, [this] { goToAddress(address_->text()); });
    auto* findLabel = new QLabel(tr("&Find:"));
    pattern_ = new QLineEdit;
    pattern_->setPlaceholderText(tr("DE AD BE EF"));
    findLabel->setBuddy(pattern_);
    patternKind_ = new QComboBox;
    patternKind_->addItems({tr("Hex bytes"), tr("Text")});
    // Shared by Enter in the pattern field and by the Find next button.
    const auto findNext = [this] {
        find(pattern_->text(), PatternKind(patternKind_->currentIndex()), Direction::Forward);
    };
    connect(pattern_, &QLineEdit::returnPressed, this, findNext);
    auto* next = new QPushButton(tr("Find &next"));
    connect(next, &QPushButton::clicked, this, findNext);
    auto* previous = new QPushButton(tr("Find &previous"));
    connect(previous, &QPushButton::clicked, this, [this] {
        find(pattern_->text(), PatternKind(patternKind_->currentIndex()), Direction::Backward);
    });
    auto* copy = new QPushButton(tr("&Copy as hex"));
    connect(copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(selectionAsHex()); });
    for (QWidget* w : {static_cast<QWidget*>(goLabel), static_cast<QWidget*>(address_),
                       static_cast<QWidget*>(findLabel), static_cast<QWidget*>(pattern_),
                       static_cast<QWidget*>(patternKind_), static_cast<QWidget*>(next),
                       static_cast<QWidget*>(previous), static_cast<QWidget*>(copy)})
        row->addWidget(w);
    if (second_) {
        auto* back = new QPushButton(tr("Previous difference"));
        auto* forward = new QPushButton(tr("Next difference"));
        back->setToolTip(QStringLiteral("Shift+F3"));
        forward->setToolTip(QStringLiteral("F3"));
        connect(back, &QPushButton::clicked, this, [this] { stepDifference(Direction::Backward); });
        connect(forward, &QPushButton::clicked, this,
                [this] { stepDifference(Direction::Forward); });
        row->addWidget(back);
        row->addWidget(forward);
    }
    row->addStretch(1);
    return tools;
}

// Each pane's model owns its bytes, with startOffset as the base, so the address column shows
// project addresses rather than buffer offsets.
QWidget* DataViewWindow::buildPane(int pane, const PaneSource& source) {
    auto* group = new QGroupBox(source.title);
    auto* column = new QVBoxLayout(group);
    auto* header = new QFormLayout;
    for (const auto& [label, value] : headerSummary(source.record)) {
        auto* text = new QLabel(qs(value));
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        header->addRow(qs(label) + QLatin1Char(':'), text);
    }
    column->addLayout(header);

    auto* model = new HexTableModel(projectBytes(source.record),
                                    static_cast<std::uint32_t>(source.record.startOffset), this);
    auto* table = new QTableView;
    table->setObjectName(QStringLiteral("hex_pane_%1").arg(pane));
    table->setModel(model);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    table->setFont(fixed);
    const QFontMetrics metrics(fixed);
    // Fixed sizes everywhere: nothing is measured row by row, however many rows there are.
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font height plus a small margin, the same for every row.
    table->verticalHeader()->setDefaultSectionSize(metrics.height() + 4);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setMinimumSectionSize(4);
    table->setColumnWidth(HexTableModel::kAddressColumn,
                          metrics.horizontalAdvance(QStringLiteral("00000000")) + 14);
    // The byte columns lie between the address column and the text column.
    for (int c = HexTableModel::kFirstByteColumn; c < HexTableModel::kTextColumn; ++c)
        table->setColumnWidth(c, metrics.horizontalAdvance(QStringLiteral("00")) + 10);
    // The text column fits kBytesPerRow wide glyphs, so one character per byte always fits.
    table->setColumnWidth(
        HexTableModel::kTextColumn,
        metrics.horizontalAdvance(QString(int(kBytesPerRow), QLatin1Char('M'))) + 12);
    table->setShowGrid(false);
    table->setWordWrap(false);
    // Contiguous selection is used because selectionAsHex copies from the lowest to the highest
    // selected offset.
    table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    column->addWidget(table, 1);
    // Stored by pane number, so pane 0 is always the first source.
    tables_[std::size_t(pane)] = table;
    models_[std::size_t(pane)] = model;
    return group;
}

void DataViewWindow::syncScrolling() {
    QScrollBar* a = tables_[0]->verticalScrollBar();
    QScrollBar* b = tables_[1]->verticalScrollBar();
    // The pair does not loop: setValue emits valueChanged only when the value actually changes.
    connect(a, &QScrollBar::valueChanged, b, &QScrollBar::setValue);
    connect(b, &QScrollBar::valueChanged, a, &QScrollBar::setValue);
    // The current byte follows too, so both panes point at the same offset.
    for (int pane = 0; pane < 2; ++pane) {
        QTableView* from = tables_[std::size_t(pane)];
        QTableView* to = tables_[std::size_t(1 - pane)];
        connect(from->selectionModel(), &QItemSelectionModel::currentChanged, to,
                [to](const QModelIndex& current) {
                    // Takes the same row and column in the other pane; the index is invalid when
                    // that pane has fewer rows, and the other pane is then left as is. The
                    // inequality check stops the two connections from re-triggering each other.
                    const QModelIndex same = to->model()->index(current.row(), current.column());
                    if (same.isValid() && to->currentIndex() != same) to->setCurrentIndex(same);
                });
    }
}

// With one pane this shows just the byte count. In a comparison it reads, for example, 3 ranges
// and 40 differing bytes for 4096 against 4100. The counts use every range, header area included,
// not bodyRanges.
QString DataViewWindow::summaryText() const {
    const auto bytes = [this](int pane) {
        return qulonglong(models_[std::size_t(pane)]->bytes().size());
    };
    if (!second_) return tr("%1 bytes").arg(bytes(0));
    return tr("%1 differing ranges, %2 bytes differ (%3 bytes against %4)")
        .arg(comparison_.ranges.size())
        .arg(qulonglong(byteCount(rangesOf(comparison_.ranges))))
        .arg(bytes(0))
        .arg(bytes(1));
}

void DataViewWindow::setNote(const QString& text) {
    note_->setText(text);
    note_->setVisible(!text.isEmpty());
}

// An empty text clears the line after a successful action.
void DataViewWindow::status(const QString& text) {
    status_->setText(text);
}

// Returns none when no cell is current, or when the current cell is in the address or text column
// or past the last byte.
std::optional<std::uint64_t> DataViewWindow::currentOffset() const {
    return models_[0]->offsetAt(tables_[0]->currentIndex());
}

// Moves only the first pane; in a comparison the second follows through the current-cell and
// scroll couplings of syncScrolling.
void DataViewWindow::showOffset(std::uint64_t offset) {
    const QModelIndex index = models_[0]->indexOf(offset);
    tables_[0]->setCurrentIndex(index);
    tables_[0]->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

// parseAddress reads the hex text, and rows().offsetOf turns that address into an offset from the
// model's base; if either step fails, the status message is shown.
bool DataViewWindow::goToAddress(const QString& text) {
    const auto address = parseAddress(text.toStdString());
    const auto offset = address ? models_[0]->rows().offsetOf(*address) : std::nullopt;
    if (!offset) {
        status(tr("%1 is not an address of this project").arg(text));
        return false;
    }
    showOffset(*offset);
    status({});
    return true;
}

// Text is encoded as Latin-1, one byte per character as the panes show it; hex text goes to
// parsePattern as typed. Only the first pane's bytes are searched, starting from its current byte,
// or from none when no byte is current.
bool DataViewWindow::find(const QString& text, PatternKind kind, Direction direction) {
    const auto pattern = parsePattern(
        kind == PatternKind::Text ? text.toLatin1().toStdString() : text.toStdString(), kind);
    if (!pattern) {
        status(tr("Type hex bytes such as DE AD BE EF, or choose Text"));
        return false;
    }
    const auto hit = findPattern(models_[0]->bytes(), *pattern, currentOffset(), direction);
    if (!hit) {
        status(tr("Not found"));
        return false;
    }
    showOffset(*hit);
    status({});
    return true;
}

QString DataViewWindow::selectionAsHex() const {
    QTableView* table = tables_[0];
    // The second pane counts only when it has keyboard focus; otherwise the first pane is copied.
    if (second_ && tables_[1]->hasFocus()) table = tables_[1];
    const auto* model = static_cast<const HexTableModel*>(table->model());
    std::optional<std::uint64_t> low;
    std::optional<std::uint64_t> high;
    for (const QModelIndex& index : table->selectionModel()->selectedIndexes()) {
        const auto offset = model->offsetAt(index);
        // Address and text cells have no offset and are skipped.
        if (!offset) continue;
        low = low ? std::min(*low, *offset) : *offset;
        high = high ? std::max(*high, *offset) : *offset;
    }
    // If no byte cell is selected, the result is an empty string.
    if (!low) return {};
    const auto& bytes = model->bytes();
    // The span is inclusive: a lowest offset of 0x12 and a highest of 0x25 give 20 bytes.
    return qs(hexDump(std::span(bytes).subspan(*low, *high - *low + 1)));
}

bool DataViewWindow::stepDifference(Direction direction) {
    // Takes every run, header area included.
    const auto ranges = rangesOf(comparison_.ranges);
    const auto at = currentOffset();
    std::optional<std::size_t> target;
    // Forward with no current byte starts at the first run; backward with no current byte has
    // nowhere to go. Outside a comparison comparison_.ranges is empty, so going forward from no
    // current byte finds nothing.
    if (direction == Direction::Forward)
        target = at ? nextRange(ranges, *at)
                    : (ranges.empty() ? std::nullopt : std::optional<std::size_t>(0));
    else
        target = at ? previousRange(ranges, *at) : std::nullopt;
    if (!target) {
        status(tr("No more differences"));
        return false;
    }
    showOffset(ranges[*target].offset);
    // The index is shown one-based, so index 0 of 5 runs reads Difference 1 of 5.
    status(tr("Difference %1 of %2").arg(*target + 1).arg(ranges.size()));
    return true;
}

}  // namespace tobrine::dataview::qt
