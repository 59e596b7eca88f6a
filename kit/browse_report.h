// The browse's own report of its rows, printed through the print dialog.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "kit/browse_cells.h"
#include "runtime/owner.h"
#include "runtime/value.h"

namespace kit {

// Asks for a printer with the standard print dialog and prints the report:
// the title, the column headers and every row, page by page with page
// numbers. Says so plainly when no printer is installed or printing fails.
void printBrowseReport(HWND owner, const std::string& title, const std::vector<ShownColumn>& columns,
                       const runtime::Array& rows);

inline void deleteGdiObject(HGDIOBJ object) { DeleteObject(object); }
using FontHandle = runtime::UniqueHandle<HFONT, &deleteGdiObject>;

// The report laid out for one device context.
class BrowseReport {
public:
    BrowseReport(std::string title, std::vector<ShownColumn> columns, const runtime::Array& rows);

    // Lays the report out on the device's printable page: hands back the
    // number of pages (at least 1, an empty browse prints its headers).
    int layOut(HDC dc);
    int rowsPerPage() const { return rowsPerPage_; }
    // Draws page `page` (1-based) of `pageCount`.
    void drawPage(HDC dc, int page, int pageCount) const;

private:
    std::string title_;
    std::vector<ShownColumn> columns_;
    const runtime::Array& rows_;
    FontHandle font_;
    FontHandle boldFont_;
    std::vector<int> columnLeft_;  // device x of each column, then the right edge
    int margin_ = 0;
    int lineHeight_ = 1;
    int pageHeight_ = 0;
    int rowsPerPage_ = 1;
};

}  // namespace kit
