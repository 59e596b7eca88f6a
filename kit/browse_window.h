// The browse window: a tool bar over a virtual report-mode list view that
// shows the caller's rows, run modally by XBROWSE.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <string>
#include <vector>

#include "kit/browse.h"
#include "kit/browse_cells.h"
#include "kit/modal_loop.h"
#include "kit/window_base.h"

namespace kit {

class BrowseWindow : public WindowBase<BrowseWindow> {
public:
    static constexpr int kToolbarId = 1;
    static constexpr int kListId = 2;

    explicit BrowseWindow(const XBrowseArguments& arguments);

    // Builds the window, calls the set-up hook, shows the window and runs its
    // message loop until it has closed.
    void run();

    LRESULT _WndProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    enum class SelectSource { Keyboard, Mouse, Button };

    LRESULT _OnCreate();
    void _OnSize();
    LRESULT _OnNotify(NMHDR& header);
    void _OnCommand(int id);
    void _OnGetDispInfo(NMLVDISPINFOA& info) const;
    void _OnGetDispInfo(NMLVDISPINFOW& info) const;
    LRESULT _OnFindItem(UINT flags, const std::string& wanted, int start) const;
    void _OnClose();

    void runSetupHook();
    SIZE frameSize() const;
    int chromeWidth() const;
    void buildColumns();
    void fitWindowToBrowse();
    void choose(SelectSource source);
    void moveTo(std::size_t row);
    void rowsChanged();
    void addRow();
    void editRow();
    void deleteRow();
    void printRows();
    void exportRows();
    void sortByColumn(int column);
    void showSortArrow();
    std::string cellTextAt(int item, int column) const;
    std::vector<ShownColumn> shownColumns() const;

    const XBrowseArguments& arguments_;
    Browse browse_;
    DisabledOwner owner_;
    HWND toolbar_ = nullptr;
    HWND list_ = nullptr;
    int selectedColumn_ = 1;
    int sortedColumn_ = -1;
    bool sortDescending_ = false;
    bool closeApproved_ = false;
};

}  // namespace kit
