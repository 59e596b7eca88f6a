/*
 * Builds a browse over the caller's rows, with one lettered column per element of the first row,
 * and reads one column's cell of the current row.
 */
#include "kit/browse.h"

#include "kit/browse_cells.h"

namespace kit {

Browse::Browse(runtime::ArrayRef rows) : rows_(std::move(rows)) {
    if (!rows_) rows_ = runtime::makeArray();
    const std::size_t columns = browseColumnCount(*rows_);
    aCols.reserve(columns);
    for (std::size_t column = 0; column < columns; ++column)
        aCols.emplace_back(*this, column, defaultColumnHeader(column));
    // Rows count from 1 so that 0 can mean no current row, which Value() checks before indexing.
    currentRow_ = rows_->empty() ? 0 : 1;
}

runtime::Value BrowseColumn::Value() const {
    const std::size_t row = browse_->currentRow();
    const runtime::Array& rows = *browse_->rows();
    if (row == 0 || row > rows.size()) return {};
    return cellValue(rows[row - 1], element_);
}

}  // namespace kit
