#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <vector>

#include "dataview/byte_ranges.h"
#include "dataview/hex_rows.h"

// A hex view's table: the address, 16 byte columns and the text column. Cells are formatted
// when the view asks for them, so only the rows on screen cost anything.
namespace tobrine::dataview::qt {

class HexTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int kAddressColumn = 0;
    static constexpr int kFirstByteColumn = 1;
    static constexpr int kTextColumn = kFirstByteColumn + static_cast<int>(kBytesPerRow);

    HexTableModel(std::vector<std::uint8_t> bytes, std::uint64_t base, QObject* parent = nullptr);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    const HexRows& rows() const { return rows_; }
    // Runs of bytes to mark (those that differ from the other pane).
    void setMarked(std::vector<ByteRange> ranges);

    // The buffer offset of a byte cell; none for the address and text columns and past the end.
    std::optional<std::uint64_t> offsetAt(const QModelIndex& index) const;
    QModelIndex indexOf(std::uint64_t offset) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::vector<std::uint8_t> bytes_;
    HexRows rows_;
    std::vector<ByteRange> marked_;
};

}  // namespace tobrine::dataview::qt
