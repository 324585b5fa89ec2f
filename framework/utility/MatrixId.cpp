// Wobble framework — the id of a grid cell by row and column.
#include "framework/utility/MatrixId.h"

#include "engine/core/TextFormat.h"

namespace tz::vesk::framework::utility {

std::string MatrixId::ToString() const {
    return engine::Format("[{0},{1}]", _rowId, _colId);
}

}  // namespace tz::vesk::framework::utility
