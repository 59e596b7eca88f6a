#include "kit/browse_window.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "kit/browse_edit.h"
#include "kit/browse_export.h"
#include "kit/browse_find.h"
#include "kit/browse_report.h"
#include "kit/browse_sort.h"
#include "kit/browse_toolbar.h"
#include "kit/browse_widths.h"
#include "kit/message_box.h"
#include "kit/row_editor.h"
#include "kit/window_class.h"
#include "runtime/recovery.h"

namespace kit {

namespace {

constexpr const char* kClassName = "OleClassesBrowse";
constexpr int kMinimumVisibleRows = 10;
constexpr int kMaximumVisibleRows = 25;
constexpr int kCellPadding = 14;  // a little more than the list view leaves around a cell's text
// The list view asks for a cell's text with room for 260 characters, its
// terminating zero included: a longer text shows cut there.
constexpr std::size_t kShownTextLimit = 259;
// How many of a column's longest texts are measured in the font: with a
// proportional font the widest text need not be the longest.
constexpr std::size_t kMeasuredTexts = 16;

// Average character width and line height of the kit's font on screen.
SIZE fontCell() {
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, guiFont());
    TEXTMETRICA metrics{};
    GetTextMetricsA(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return SIZE{metrics.tmAveCharWidth, metrics.tmHeight};
}

std::string narrowText(const wchar_t* text) {
    if (!text) return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(static_cast<std::size_t>(size) - 1);
    return narrow;
}

std::wstring wideText(const std::string& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
    return wide;
}

// Copies as much of `text` as the caller's buffer holds with its terminating
// zero: a longer text is cut.
template <class Char>
void copyText(std::basic_string_view<Char> text, Char* buffer, int capacity) {
    if (!buffer || capacity <= 0) return;
    const std::size_t count = std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity) - 1);
    std::copy_n(text.data(), count, buffer);
    buffer[count] = Char{};
}

}  // namespace

BrowseWindow::BrowseWindow(const XBrowseArguments& arguments)
    : arguments_(arguments), browse_(arguments.rows), owner_(GetActiveWindow()) {}

void BrowseWindow::run() {
    initCommonControls();
    registerWindowClass(kClassName, &s_WndProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    if (!CreateWindowExA(0, kClassName, arguments_.title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                         CW_USEDEFAULT, 640, 480, owner_.owner(), nullptr, GetModuleHandleA(nullptr), this)) {
        rethrowIfFailed();
        runtime::RuntimeError error;
        error.subsystem = "KIT";
        error.description = "Cannot create the browse window";
        error.osCode = static_cast<int>(GetLastError());
        error.operation = "XBROWSE";
        error.arguments = {runtime::Value(arguments_.title)};
        runtime::raise(error);
    }

    runSetupHook();
    buildColumns();
    fitWindowToBrowse();
    centerOnScreen(hwnd_);
    if (!browse_.rows()->empty()) moveTo(1);
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    SetFocus(list_);

    runModalLoop(hwnd_, [this] { return hwnd_ != nullptr && !closeApproved_ && !failed(); }, false);
    if (hwnd_) {
        owner_.restore();
        DestroyWindow(hwnd_);
    }
    rethrowIfFailed();
}

LRESULT BrowseWindow::_WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: return _OnCreate();
        case WM_SIZE: _OnSize(); return 0;
        case WM_SETFOCUS:
            if (list_) SetFocus(list_);
            return 0;
        case WM_NOTIFY: return _OnNotify(*reinterpret_cast<NMHDR*>(lParam));
        case WM_COMMAND: _OnCommand(LOWORD(wParam)); return 0;
        case WM_CLOSE: _OnClose(); return 0;
        default: return DefWindowProcA(hwnd_, message, wParam, lParam);
    }
}

LRESULT BrowseWindow::_OnCreate() {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    toolbar_ = createBrowseToolbar(hwnd_, kToolbarId, static_cast<bool>(arguments_.select));
    list_ = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, nullptr,
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL |
                                LVS_SHOWSELALWAYS,
                            0, 0, 0, 0, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), instance,
                            nullptr);
    if (!toolbar_ || !list_) return -1;
    SendMessageA(list_, WM_SETFONT, reinterpret_cast<WPARAM>(guiFont()), FALSE);
    SendMessageA(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
                 LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    rowsChanged();
    return 0;
}

void BrowseWindow::_OnSize() {
    if (!toolbar_ || !list_) return;
    SendMessageA(toolbar_, TB_AUTOSIZE, 0, 0);
    RECT bar{};
    GetWindowRect(toolbar_, &bar);
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int top = bar.bottom - bar.top;
    MoveWindow(list_, 0, top, client.right, std::max<int>(0, client.bottom - top), TRUE);
}

void BrowseWindow::_OnClose() {
    if (arguments_.confirmClose) {
        // Unguarded: an error in the confirmation goes to the error handler.
        runtime::ErrorRoutingScope unguarded(runtime::ErrorRouting::Handler);
        if (!arguments_.confirmClose(browse_)) return;
    }
    // The loop ends and the window is destroyed there, outside every control's message.
    closeApproved_ = true;
    PostMessageA(hwnd_, WM_NULL, 0, 0);
}

LRESULT BrowseWindow::_OnNotify(NMHDR& header) {
    if (header.code == TTN_GETDISPINFOA) {
        auto& tip = reinterpret_cast<NMTTDISPINFOA&>(header);
        if (const char* text = browseToolTip(static_cast<int>(header.idFrom))) tip.lpszText = const_cast<char*>(text);
        return 0;
    }
    if (header.code == TTN_GETDISPINFOW) {
        auto& tip = reinterpret_cast<NMTTDISPINFOW&>(header);
        if (const char* text = browseToolTip(static_cast<int>(header.idFrom)))
            MultiByteToWideChar(CP_ACP, 0, text, -1, tip.szText, static_cast<int>(std::size(tip.szText)));
        return 0;
    }
    if (header.hwndFrom != list_) return 0;

    switch (header.code) {
        case LVN_GETDISPINFOA: _OnGetDispInfo(reinterpret_cast<NMLVDISPINFOA&>(header)); return 0;
        case LVN_GETDISPINFOW: _OnGetDispInfo(reinterpret_cast<NMLVDISPINFOW&>(header)); return 0;
        case LVN_ODFINDITEMA: {
            const auto& find = reinterpret_cast<const NMLVFINDITEMA&>(header);
            return _OnFindItem(find.lvfi.flags, find.lvfi.psz ? find.lvfi.psz : "", find.iStart);
        }
        case LVN_ODFINDITEMW: {
            const auto& find = reinterpret_cast<const NMLVFINDITEMW&>(header);
            return _OnFindItem(find.lvfi.flags, narrowText(find.lvfi.psz), find.iStart);
        }
        case LVN_ITEMCHANGED: {
            const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
            if (change.iItem >= 0 && (change.uChanged & LVIF_STATE) && (change.uNewState & LVIS_SELECTED))
                browse_.setCurrentRow(static_cast<std::size_t>(change.iItem) + 1);
            return 0;
        }
        case LVN_COLUMNCLICK: sortByColumn(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem); return 0;
        case LVN_KEYDOWN: {
            // Enter is taken here rather than from NM_RETURN, which the list
            // view sends only when it has a focused row: on an empty list
            // Enter is a select request all the same, followed by a close request.
            const WORD key = reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey;
            if (key == VK_ESCAPE) PostMessageA(hwnd_, WM_CLOSE, 0, 0);
            if (key == VK_RETURN) choose(SelectSource::Keyboard);
            return 0;
        }
        case NM_CLICK: {
            const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(header);
            if (click.iItem >= 0) selectedColumn_ = click.iSubItem + 1;
            return 0;
        }
        case NM_DBLCLK: {
            const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(header);
            if (click.iItem < 0) return 0;
            selectedColumn_ = click.iSubItem + 1;
            moveTo(static_cast<std::size_t>(click.iItem) + 1);
            if (arguments_.select)
                choose(SelectSource::Mouse);
            else
                editRow();
            return 0;
        }
        default: return 0;
    }
}

void BrowseWindow::_OnCommand(int id) {
    const std::size_t rowCount = browse_.rows()->size();
    const std::size_t current = browse_.currentRow();
    switch (id) {
        case kCommandTop: moveTo(1); break;
        case kCommandMoveUp: moveTo(current > 1 ? current - 1 : 1); break;
        case kCommandMoveDown: moveTo(current + 1); break;
        case kCommandBottom: moveTo(rowCount); break;
        case kCommandAdd: addRow(); break;
        case kCommandEdit: editRow(); break;
        case kCommandDelete: deleteRow(); break;
        case kCommandPrint: printRows(); break;
        case kCommandExcel: exportRows(); break;
        case kCommandSelect: choose(SelectSource::Button); break;
        default: break;
    }
}

std::string BrowseWindow::cellTextAt(int item, int column) const {
    const runtime::Array& rows = *browse_.rows();
    if (item < 0 || static_cast<std::size_t>(item) >= rows.size()) return {};
    if (column < 0 || static_cast<std::size_t>(column) >= browse_.aCols.size()) return {};
    return cellText(cellValue(rows[static_cast<std::size_t>(item)], browse_.aCols[column].element()));
}

// The list view asks which row the characters typed on it name (it gathers
// them until the user pauses) and makes the answer the current row; -1 keeps
// the current row. The search starts where the list view says: after the
// current row for a first character, so that typing it again moves on to the
// next row it begins, and at the current row while the user goes on typing.
// A start outside the rows gives the current row.
LRESULT BrowseWindow::_OnFindItem(UINT flags, const std::string& wanted, int start) const {
    if (!(flags & (LVFI_STRING | LVFI_PARTIAL)) || browse_.aCols.empty()) return -1;
    const std::size_t current = browse_.currentRow();
    const bool startIsARow = start >= 0 && static_cast<std::size_t>(start) < browse_.rows()->size();
    const std::size_t from = startIsARow ? static_cast<std::size_t>(start) : (current == 0 ? 0 : current - 1);
    const FindMatch match = (flags & LVFI_PARTIAL) ? FindMatch::Prefix : FindMatch::WholeText;
    const auto row =
        findRow(*browse_.rows(), browse_.aCols.front().element(), wanted, from, match, (flags & LVFI_WRAP) != 0);
    return row ? static_cast<LRESULT>(*row) : -1;
}

void BrowseWindow::_OnGetDispInfo(NMLVDISPINFOA& info) const {
    if (!(info.item.mask & LVIF_TEXT)) return;
    const std::string text = cellTextAt(info.item.iItem, info.item.iSubItem);
    copyText(std::string_view(text), info.item.pszText, info.item.cchTextMax);
}

void BrowseWindow::_OnGetDispInfo(NMLVDISPINFOW& info) const {
    if (!(info.item.mask & LVIF_TEXT)) return;
    const std::wstring text = wideText(cellTextAt(info.item.iItem, info.item.iSubItem));
    copyText(std::wstring_view(text), info.item.pszText, info.item.cchTextMax);
}

void BrowseWindow::runSetupHook() {
    if (!arguments_.setup) return;
    // Guarded: a run-time error ends the hook silently and the window goes on.
    (void)runtime::recover([this] { arguments_.setup(browse_); });
}

std::vector<ShownColumn> BrowseWindow::shownColumns() const {
    std::vector<ShownColumn> columns;
    for (std::size_t index = 0; index < browse_.aCols.size(); ++index) {
        ShownColumn column{browse_.aCols[index].cHeader, browse_.aCols[index].element(), 0};
        if (list_) column.width = static_cast<int>(SendMessageA(list_, LVM_GETCOLUMNWIDTH, index, 0));
        columns.push_back(std::move(column));
    }
    return columns;
}

// The size the window's frame (borders and caption) adds to its client area.
SIZE BrowseWindow::frameSize() const {
    RECT frame{};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_EXSTYLE)));
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

// The width the window adds to its columns: its frame, the list's border
// and the list's vertical scroll bar.
int BrowseWindow::chromeWidth() const {
    return frameSize().cx + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE);
}

// (Re)makes the list's columns from aCols, each as wide as its header and
// its widest text as shown, measured in the list's font, but no wider than
// lets the window fit the work area. A column of fixed-width fields keeps at
// least its field length in average characters, blanks that fill a field
// included. Applies the highlight style.
void BrowseWindow::buildColumns() {
    while (SendMessageA(list_, LVM_DELETECOLUMN, 0, 0)) {
    }
    const SIZE cell = fontCell();
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int widest = std::max<int>((work.right - work.left) - chromeWidth(), 6 * cell.cx);
    std::vector<std::size_t> elements;
    for (const BrowseColumn& column : browse_.aCols) elements.push_back(column.element());
    const std::vector<ColumnTexts> texts =
        longestShownTexts(*browse_.rows(), elements, kMeasuredTexts, kShownTextLimit);
    const auto measured = [this](const std::string& text) {
        return static_cast<int>(SendMessageA(list_, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text.c_str())));
    };
    for (std::size_t index = 0; index < browse_.aCols.size(); ++index) {
        const BrowseColumn& column = browse_.aCols[index];
        int textWidth = std::max(measured(column.cHeader), static_cast<int>(6 * cell.cx));
        for (const std::string& text : texts[index].longest) textWidth = std::max(textWidth, measured(text));
        textWidth = std::max(textWidth, static_cast<int>(texts[index].commonLength * cell.cx));

        LVCOLUMNA entry{};
        entry.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
        entry.fmt = LVCFMT_LEFT;
        entry.cx = std::min(textWidth + kCellPadding, widest);
        entry.pszText = const_cast<char*>(column.cHeader.c_str());
        entry.iSubItem = static_cast<int>(index);
        SendMessageA(list_, LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&entry));
    }
    const bool wholeRow = browse_.nMarqueeStyle == Browse::kWholeRowMarquee;
    SendMessageA(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, wholeRow ? LVS_EX_FULLROWSELECT : 0);
    sortedColumn_ = -1;
}

// Sizes the window about the browse: as wide as its columns (within the
// screen) and between ten and twenty-five rows high.
void BrowseWindow::fitWindowToBrowse() {
    int columnsWidth = 0;
    for (std::size_t index = 0; index < browse_.aCols.size(); ++index)
        columnsWidth += static_cast<int>(SendMessageA(list_, LVM_GETCOLUMNWIDTH, index, 0));
    SIZE toolbarSize{};
    SendMessageA(toolbar_, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&toolbarSize));
    RECT bar{};
    GetWindowRect(toolbar_, &bar);

    const SIZE cell = fontCell();
    int rowHeight = cell.cy + 4;
    RECT itemRect{};
    itemRect.left = LVIR_BOUNDS;
    if (!browse_.rows()->empty() && SendMessageA(list_, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&itemRect)))
        rowHeight = itemRect.bottom - itemRect.top;
    int headerHeight = cell.cy + 8;
    RECT headerRect{};
    if (const HWND header = reinterpret_cast<HWND>(SendMessageA(list_, LVM_GETHEADER, 0, 0));
        header && GetWindowRect(header, &headerRect) && headerRect.bottom > headerRect.top)
        headerHeight = headerRect.bottom - headerRect.top;

    const int visibleRows = std::clamp(static_cast<int>(browse_.rows()->size()), kMinimumVisibleRows, kMaximumVisibleRows);
    const SIZE frame = frameSize();
    const int wantedWidth = std::max<int>(columnsWidth + chromeWidth(), toolbarSize.cx + 8 + frame.cx);
    const int wantedHeight = (bar.bottom - bar.top) + headerHeight + visibleRows * rowHeight +
                             2 * GetSystemMetrics(SM_CXEDGE) + 2 + frame.cy;
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int width = std::min<int>(wantedWidth, work.right - work.left);
    const int height = std::min<int>(wantedHeight, work.bottom - work.top);
    SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void BrowseWindow::choose(SelectSource source) {
    if (!arguments_.select) return;  // Enter without a select action chooses nothing
    if (browse_.currentRow() != 0) {
        if (source == SelectSource::Button) {
            // Guarded: a run-time error ends the action silently where it arose.
            (void)runtime::recover([this] { arguments_.select(browse_, selectedColumn_); });
        } else {
            runtime::ErrorRoutingScope unguarded(runtime::ErrorRouting::Handler);
            arguments_.select(browse_, selectedColumn_);
        }
        rowsChanged();
    }
    PostMessageA(hwnd_, WM_CLOSE, 0, 0);
}

// Makes `row` (1-based, kept within the rows) the current row, highlighted
// and in view, and gives the list the keyboard focus.
void BrowseWindow::moveTo(std::size_t row) {
    const std::size_t count = browse_.rows()->size();
    if (count == 0) {
        browse_.setCurrentRow(0);
        SetFocus(list_);
        return;
    }
    row = std::clamp<std::size_t>(row, 1, count);
    browse_.setCurrentRow(row);
    const int item = static_cast<int>(row - 1);
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Only the row that is highlighted now loses it: clearing every row
    // would cost time in proportion to the number of rows, and so would
    // asking for the selected row. The highlighted row is the focused one.
    const int highlighted =
        static_cast<int>(SendMessageA(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (highlighted >= 0 && highlighted != item) {
        state.state = 0;
        SendMessageA(list_, LVM_SETITEMSTATE, highlighted, reinterpret_cast<LPARAM>(&state));
    }
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list_, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&state));
    SendMessageA(list_, LVM_ENSUREVISIBLE, item, FALSE);
    SetFocus(list_);
}

// After the rows changed in number or content: the list shows them afresh.
void BrowseWindow::rowsChanged() {
    const std::size_t count = browse_.rows()->size();
    SendMessageA(list_, LVM_SETITEMCOUNT, count, LVSICF_NOSCROLL);
    if (browse_.currentRow() > count) browse_.setCurrentRow(count);
    if (browse_.currentRow() == 0 && count > 0) browse_.setCurrentRow(1);
    InvalidateRect(list_, nullptr, TRUE);
}

void BrowseWindow::addRow() {
    const std::vector<ShownColumn> columns = shownColumns();
    std::vector<std::string> labels;
    for (const ShownColumn& column : columns) labels.push_back(column.header);
    const auto texts = RowEditor::edit(hwnd_, "Add Record", labels, std::vector<std::string>(columns.size()));
    if (!texts) return;
    runtime::Array& rows = *browse_.rows();
    rows.push_back(makeRow(rows, columns, *texts));
    rowsChanged();
    moveTo(rows.size());
}

void BrowseWindow::editRow() {
    const std::size_t row = browse_.currentRow();
    if (row == 0) return;
    const std::vector<ShownColumn> columns = shownColumns();
    std::vector<std::string> labels;
    std::vector<std::string> shown;
    for (std::size_t column = 0; column < columns.size(); ++column) {
        labels.push_back(columns[column].header);
        shown.push_back(cellTextAt(static_cast<int>(row - 1), static_cast<int>(column)));
    }
    const auto texts = RowEditor::edit(hwnd_, "Edit Record", labels, shown);
    if (!texts) return;
    applyRowEdit(*browse_.rows(), row - 1, columns, shown, *texts);
    rowsChanged();
    moveTo(row);
}

void BrowseWindow::deleteRow() {
    const std::size_t row = browse_.currentRow();
    if (row == 0) return;
    if (!MSGYESNO("Delete Record?")) {
        SetFocus(list_);
        return;
    }
    runtime::Array& rows = *browse_.rows();
    if (row > rows.size()) return;
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(row - 1));
    rowsChanged();
    moveTo(std::min(row, rows.size()));
}

void BrowseWindow::printRows() {
    printBrowseReport(hwnd_, arguments_.title.c_str(), shownColumns(), *browse_.rows());  // title up to a zero character
    SetFocus(list_);
}

void BrowseWindow::exportRows() {
    exportBrowseRows(arguments_.exportToExcel, shownColumns(), *browse_.rows());
    SetFocus(list_);
}

// Header click: sorts by that column; a further click on the same header
// reverses the direction. The current row stays the same record.
void BrowseWindow::sortByColumn(int column) {
    if (column < 0 || static_cast<std::size_t>(column) >= browse_.aCols.size()) return;
    sortDescending_ = column == sortedColumn_ ? !sortDescending_ : false;
    sortedColumn_ = column;
    runtime::Array& rows = *browse_.rows();
    const std::size_t current = browse_.currentRow();
    const std::size_t followed = current == 0 ? rows.size() : current - 1;
    const std::size_t now =
        sortRowsByElement(rows, browse_.aCols[static_cast<std::size_t>(column)].element(), sortDescending_, followed);
    showSortArrow();
    rowsChanged();
    if (current != 0) moveTo(now + 1);
}

void BrowseWindow::showSortArrow() {
    const HWND header = reinterpret_cast<HWND>(SendMessageA(list_, LVM_GETHEADER, 0, 0));
    if (!header) return;
    const int count = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        HDITEMA item{};
        item.mask = HDI_FORMAT;
        SendMessageA(header, HDM_GETITEMA, index, reinterpret_cast<LPARAM>(&item));
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (index == sortedColumn_) item.fmt |= sortDescending_ ? HDF_SORTDOWN : HDF_SORTUP;
        SendMessageA(header, HDM_SETITEMA, index, reinterpret_cast<LPARAM>(&item));
    }
}

void XBROWSE(const XBrowseArguments& arguments) {
    BrowseWindow window(arguments);
    window.run();
}

}  // namespace kit
