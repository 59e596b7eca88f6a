/*
 * Prints a browse's rows as a paged report. printBrowseReport checks that a printer exists and
 * gets a printer device context from the print dialog. A BrowseReport then lays itself out once
 * for that device and draws each page between StartPage and EndPage. layOut must run before
 * drawPage, since it creates the fonts and sets the margin, line height, column edges and rows per
 * page that drawPage reads. The report keeps only a reference to the caller's rows, so they must
 * outlive it.
 */
#include "kit/browse_report.h"

#include <cderr.h>
#include <commdlg.h>
#include <winspool.h>

#include <algorithm>
#include <cstdio>

#include "kit/message_box.h"

namespace kit {

namespace {

constexpr int kPointSize = 9;
constexpr int kLinesAboveRows = 3;  // title, headers, a gap
constexpr int kLinesBelowRows = 2;  // a gap, the page number

void freeGlobal(HGLOBAL memory) { GlobalFree(memory); }
using GlobalMemory = runtime::UniqueHandle<HGLOBAL, &freeGlobal>;
void deleteDc(HDC dc) { DeleteDC(dc); }
using DeviceContext = runtime::UniqueHandle<HDC, &deleteDc>;

FontHandle makeFont(HDC dc, int weight) {
    // A negative height asks for that character height in device pixels. For example, 9 points at
    // 600 dpi give -75.
    return FontHandle(CreateFontA(-MulDiv(kPointSize, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, weight, FALSE,
                                  FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial"));
}

int screenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // Falling back to 96 keeps the column scaling from dividing by zero when the screen reports no
    // resolution.
    return dpi > 0 ? dpi : 96;
}

void drawClipped(HDC dc, int left, int right, int top, int height, const std::string& text) {
    RECT clip{left, top, right, top + height};
    ExtTextOutA(dc, left, top, ETO_CLIPPED, &clip, text.data(), static_cast<UINT>(text.size()), nullptr);
}

}  // namespace

BrowseReport::BrowseReport(std::string title, std::vector<ShownColumn> columns, const runtime::Array& rows)
    : title_(std::move(title)), columns_(std::move(columns)), rows_(rows) {}

int BrowseReport::layOut(HDC dc) {
    font_ = makeFont(dc, FW_NORMAL);
    boldFont_ = makeFont(dc, FW_BOLD);
    const int dpiX = std::max(1, GetDeviceCaps(dc, LOGPIXELSX));
    const int dpiY = std::max(1, GetDeviceCaps(dc, LOGPIXELSY));
    const int pageWidth = GetDeviceCaps(dc, HORZRES);
    pageHeight_ = GetDeviceCaps(dc, VERTRES);
    // The margin is half an inch, or a tenth of the page height when that is less. For example,
    // 600 dpi and a 6600-pixel page give 300.
    margin_ = std::min(dpiY / 2, std::max(0, pageHeight_ / 10));

    const HGDIOBJ previous = SelectObject(dc, font_.get());
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, previous);
    // A fifth of the font height is added as space between lines. The result is kept at least 1
    // because the page arithmetic divides by it.
    lineHeight_ = std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading + metrics.tmHeight / 5);

    // Columns keep their screen proportions, shrunk to the printable width when wider.
    const int available = std::max(1, pageWidth - 2 * margin_);
    const int onScreen = screenDpi();
    double total = 0;
    // Screen widths become device pixels, so a 100-pixel column at 96 dpi is 625 pixels at 600
    // dpi. Widths of zero or less count as 1.
    for (const ShownColumn& column : columns_) total += std::max(column.width, 1) * static_cast<double>(dpiX) / onScreen;
    // For example, columns totalling 6000 pixels on 4800 available are scaled by 0.8; narrower
    // tables keep their size.
    const double scale = total > available ? available / total : 1.0;
    // columnLeft_ starts at the margin and gains one edge per column, so it holds columns + 1
    // entries and back() is the right edge.
    columnLeft_.assign(1, margin_);
    for (const ShownColumn& column : columns_)
        columnLeft_.push_back(columnLeft_.back() +
                              static_cast<int>(std::max(column.width, 1) * static_cast<double>(dpiX) / onScreen * scale));

    const int lines = (pageHeight_ - 2 * margin_) / lineHeight_;
    // For example, a 6600-pixel page with 300-pixel margins and 90-pixel lines holds 66 lines,
    // leaving 61 for rows. The count is kept at least 1 for the division below.
    rowsPerPage_ = std::max(1, lines - kLinesAboveRows - kLinesBelowRows);
    // The page count rounds up: 130 rows at 61 per page give 3 pages. No rows give 0, which is
    // raised to 1 on return.
    const std::size_t pages = (rows_.size() + static_cast<std::size_t>(rowsPerPage_) - 1) / rowsPerPage_;
    return static_cast<int>(std::max<std::size_t>(pages, 1));
}

void BrowseReport::drawPage(HDC dc, int page, int pageCount) const {
    const HGDIOBJ previous = SelectObject(dc, boldFont_.get());
    SetBkMode(dc, TRANSPARENT);
    const int right = columnLeft_.back();
    int y = margin_;
    // The right edge is kept at least one pixel past the margin, so the clip rectangle is not
    // empty when there are no columns.
    drawClipped(dc, margin_, std::max(right, margin_ + 1), y, lineHeight_, title_);
    y += lineHeight_;
    for (std::size_t column = 0; column < columns_.size(); ++column)
        drawClipped(dc, columnLeft_[column], columnLeft_[column + 1] - lineHeight_ / 4, y, lineHeight_,
                    columns_[column].header);
    y += lineHeight_;
    // The rule runs under the headers, an eighth of a line above the gap line.
    MoveToEx(dc, margin_, y - lineHeight_ / 8, nullptr);
    LineTo(dc, right, y - lineHeight_ / 8);

    SelectObject(dc, font_.get());
    // For example, page 2 at 61 rows per page starts at row 61; the last page stops at the row
    // count.
    const std::size_t first = static_cast<std::size_t>(page - 1) * rowsPerPage_;
    const std::size_t last = std::min(rows_.size(), first + static_cast<std::size_t>(rowsPerPage_));
    // Rows start below the title, header and gap lines.
    y = margin_ + kLinesAboveRows * lineHeight_;
    for (std::size_t row = first; row < last; ++row, y += lineHeight_)
        for (std::size_t column = 0; column < columns_.size(); ++column)
            drawClipped(dc, columnLeft_[column], columnLeft_[column + 1] - lineHeight_ / 4, y, lineHeight_,
                        cellText(cellValue(rows_[row], columns_[column].element)));

    char footer[48];
    std::snprintf(footer, sizeof footer, "Page %d of %d", page, pageCount);
    // The page number sits on the last line above the bottom margin.
    drawClipped(dc, margin_, std::max(right, margin_ + 1), pageHeight_ - margin_ - lineHeight_, lineHeight_, footer);
    SelectObject(dc, previous);
}

bool anyPrinterInstalled() {
    DWORD needed = 0;
    DWORD count = 0;
    // With no buffer, the call only reports the size it would need; any installed printer makes
    // that size above zero.
    EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &count);
    return needed > 0;
}

void printBrowseReport(HWND owner, const std::string& title, const std::vector<ShownColumn>& columns,
                       const runtime::Array& rows) {
    constexpr const char* kNoPrinter = "No printer is installed, so the rows cannot be printed.";
    // Asked first: the print dialog of some systems has its own wording for this.
    if (!anyPrinterInstalled()) {
        MSGALERT(kNoPrinter);
        return;
    }
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // PD_RETURNDC makes the dialog hand back a device context. Page ranges and selection are
    // turned off because every row is printed.
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOWARNING;
    const BOOL chosen = PrintDlgA(&dialog);
    // From here the dialog's memory and device context are held by these owners and are released
    // on every return below, whether or not the dialog was accepted.
    const GlobalMemory devMode(dialog.hDevMode);
    const GlobalMemory devNames(dialog.hDevNames);
    const DeviceContext printer(dialog.hDC);
    if (!chosen) {
        const DWORD error = CommDlgExtendedError();
        if (error == 0) return;  // the user cancelled
        if (error == PDERR_NODEFAULTPRN || error == PDERR_NODEVICES || error == PDERR_PRINTERNOTFOUND) {
            MSGALERT(kNoPrinter);
        } else {
            char text[96];
            std::snprintf(text, sizeof text, "The print dialog failed (error 0x%04lX).",
                          static_cast<unsigned long>(error));
            MSGALERT(text);
        }
        return;
    }
    if (!printer) {
        MSGALERT("The printer could not be opened, so the rows were not printed.");
        return;
    }

    BrowseReport report(title, columns, rows);
    // Layout is done on the printer's own context, so fonts and sizes follow its resolution.
    const int pages = report.layOut(printer.get());
    DOCINFOA document{};
    document.cbSize = sizeof document;
    document.lpszDocName = title.c_str();
    if (StartDocA(printer.get(), &document) <= 0) {
        MSGALERT("Printing could not start, so the rows were not printed.");
        return;
    }
    for (int page = 1; page <= pages; ++page) {
        if (StartPage(printer.get()) <= 0) {
            // The document is aborted before returning, so the pages already started are not left
            // as an unfinished job.
            AbortDoc(printer.get());
            MSGALERT("Printing failed part way; the report was cancelled.");
            return;
        }
        report.drawPage(printer.get(), page, pages);
        EndPage(printer.get());
    }
    EndDoc(printer.get());
}

}  // namespace kit
