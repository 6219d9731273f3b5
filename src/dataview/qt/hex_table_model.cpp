/*
 * Table model over an owned byte buffer, laid out as one address column, kBytesPerRow byte columns
 * and a text column, with every display string taken from HexRows for its row. offsetAt and
 * indexOf convert between byte cells and buffer offsets, and setMarked replaces the ranges whose
 * bytes are painted.
 */
#include "dataview/qt/hex_table_model.h"

#include <QBrush>
#include <QColor>

namespace tobrine::dataview::qt {

HexTableModel::HexTableModel(std::vector<std::uint8_t> bytes, std::uint64_t base, QObject* parent)
    : QAbstractTableModel(parent), bytes_(std::move(bytes)), rows_(bytes_, base) {}

void HexTableModel::setMarked(std::vector<ByteRange> ranges) {
    marked_ = std::move(ranges);
    // Repaints every cell so the new marks show; an empty model has no valid corner index, so
    // nothing is emitted.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kTextColumn));
}

std::optional<std::uint64_t> HexTableModel::offsetAt(const QModelIndex& index) const {
    if (!index.isValid() || index.column() < kFirstByteColumn || index.column() >= kTextColumn)
        return std::nullopt;
    // With kBytesPerRow at 16, row 3 and column 5 give 3*16 + 4 = 52.
    const std::uint64_t offset = std::uint64_t(index.row()) * kBytesPerRow +
                                 std::uint64_t(index.column() - kFirstByteColumn);
    // Cells in the last row after the final byte have no offset.
    if (offset >= bytes_.size()) return std::nullopt;
    return offset;
}

QModelIndex HexTableModel::indexOf(std::uint64_t offset) const {
    // The inverse of offsetAt: offset 52 gives row 3, column 5, and an offset past the last row
    // gives an invalid index.
    return index(static_cast<int>(offset / kBytesPerRow),
                 kFirstByteColumn + static_cast<int>(offset % kBytesPerRow));
}

int HexTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.rowCount());
}

int HexTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kTextColumn + 1;
}

QVariant HexTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const int column = index.column();
    if (role == Qt::DisplayRole) {
        if (column == kAddressColumn) return QString::fromStdString(rows_.addressText(row));
        if (column == kTextColumn) return QString::fromStdString(rows_.charText(row));
        return QString::fromStdString(
            rows_.byteText(row, static_cast<std::size_t>(column - kFirstByteColumn)));
    }
    if (role == Qt::BackgroundRole) {
        const auto offset = offsetAt(index);
        // Marks take precedence over the address column's grey; only byte cells can be marked,
        // since offsetAt gives none elsewhere.
        if (offset && rangeAt(marked_, *offset)) return QBrush(QColor(255, 190, 170));
        if (column == kAddressColumn) return QBrush(QColor(236, 236, 236));
        return {};
    }
    if (role == Qt::TextAlignmentRole && column != kTextColumn) return int(Qt::AlignCenter);
    return {};
}

QVariant HexTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    if (section == kAddressColumn) return tr("Address");
    if (section == kTextColumn) return tr("Text");
    // Byte columns are headed 00, 01 and so on, in two upper-case hex digits.
    return QStringLiteral("%1").arg(section - kFirstByteColumn, 2, 16, QLatin1Char('0')).toUpper();
}

}  // namespace tobrine::dataview::qt
