// What the row editor's OK does to the caller's rows.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "kit/browse_cells.h"
#include "runtime/value.h"

namespace kit {

// Writes back into row `index` (0-based) each field whose text the user
// changed (`edited` differs from `shown`); untouched fields keep their value
// as it was, zero characters and all. An array row is changed in place.
void applyRowEdit(runtime::Array& rows, std::size_t index, const std::vector<ShownColumn>& columns,
                  const std::vector<std::string>& shown, const std::vector<std::string>& edited);

// A new row made of the texts: an array like the first row when the rows are
// arrays, else a single text.
runtime::Value makeRow(const runtime::Array& rows, const std::vector<ShownColumn>& columns,
                       const std::vector<std::string>& texts);

}  // namespace kit
