// Wobble framework — the id of a grid cell by row and column.
#pragma once

#include <string>
#include <tuple>

#include "framework/io/Serialized.h"

namespace tz::vesk::framework::utility {

/// Compares by value through == and != only; it has no ordering and no hash of its own.
class MatrixId {
public:
    MatrixId() = default;
    MatrixId(int rowId, int colId) : _rowId(rowId), _colId(colId) {}

    int RowId() const { return _rowId; }
    int ColId() const { return _colId; }

    friend MatrixId operator+(const MatrixId& a, const MatrixId& b) {
        return {a._rowId + b._rowId, a._colId + b._colId};
    }
    friend MatrixId operator*(const MatrixId& id, int multiplier) {
        return {id._rowId * multiplier, id._colId * multiplier};
    }
    friend bool operator==(const MatrixId& a, const MatrixId& b) {
        return a._rowId == b._rowId && a._colId == b._colId;
    }

    /// "[row,col]": row 2, column 3 is "[2,3]".
    std::string ToString() const;

    static constexpr auto SerializedFields() {
        return std::tuple{io::Field("RowId", &MatrixId::_rowId),
                          io::Field("ColId", &MatrixId::_colId)};
    }

private:
    int _rowId = 0;
    int _colId = 0;
};

}  // namespace tz::vesk::framework::utility
