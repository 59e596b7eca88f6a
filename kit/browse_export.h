// The browse's Excel button: hands the rows to a spreadsheet through OLE
// Automation.
#pragma once

#include <vector>

#include "kit/browse_cells.h"
#include "runtime/value.h"

namespace kit {

inline constexpr const char* kExcelProgId = "Excel.Application";
inline constexpr const char* kCalcProgId = "com.sun.star.ServiceManager";

// Opens a new sheet in Excel (`toExcel`) or in a Calc-type office suite and
// fills it with the headers and the rows. Tells the user plainly when that
// application is not installed, or when it did not take the rows.
void exportBrowseRows(bool toExcel, const std::vector<ShownColumn>& columns, const runtime::Array& rows);

}  // namespace kit
