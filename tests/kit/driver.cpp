/*
 * Drives this process's own windows from a second thread: windows are found with EnumWindows and
 * EnumChildWindows, controls are read by sending them messages, and mouse and keyboard input is
 * posted the way the devices would deliver it. The wait helpers poll a condition every 10 ms
 * against a steady clock, and the window lookups run inside them. browseWithDriver runs the modal
 * XBROWSE on the calling thread and the script on a driver thread. Once the script ends, the
 * driver keeps answering and closing windows until XBROWSE returns; it shares forceClose with test
 * code and a local returned flag with the driver thread.
 */
#include "tests/kit/driver.h"

#include <windows.h>

#include <commctrl.h>

#include <exception>
#include <thread>

namespace kittest {

// Set only while the driver thread is closing leftovers after the script, and cleared again once
// XBROWSE has returned and the thread is joined.
std::atomic<bool> forceClose{false};

namespace {

// Passed to matchWindow through the LPARAM; a null className accepts any class, and found stays
// null until a window matches.
struct Search {
    std::string title;
    const char* className;
    HWND found = nullptr;
};

std::string classNameOf(HWND window) {
    // GetClassNameA truncates longer names to fit the 128-byte buffer, which always ends in a
    // zero.
    char name[128] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Skips hidden windows and windows of other processes, and returns FALSE to stop the enumeration
// at the first match.
BOOL CALLBACK matchWindow(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<Search*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
    if (windowText(window) != search.title) return TRUE;
    if (search.className && classNameOf(window) != search.className) return TRUE;
    search.found = window;
    return FALSE;
}

struct ChildSearch {
    std::string className;
    std::vector<HWND> found;
};

// Always returns TRUE, so every matching descendant is kept, including grandchildren, in
// enumeration order.
BOOL CALLBACK matchChild(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<ChildSearch*>(parameter);
    if (classNameOf(window) == search.className) search.found.push_back(window);
    return TRUE;
}

// A standard dialog box is answered by clicking the first of No, OK or Cancel it has, so a
// confirmation is declined, and it gets no WM_CLOSE; every other visible window of this process is
// posted WM_CLOSE. Posting keeps the driver from blocking on a window that opens a new modal loop.
BOOL CALLBACK closeOne(HWND window, LPARAM) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
    if (classNameOf(window) == "#32770") {
        for (const int id : {IDNO, IDOK, IDCANCEL})
            if (const HWND button = GetDlgItem(window, id)) {
                PostMessageA(button, BM_CLICK, 0, 0);
                return TRUE;
            }
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
    return TRUE;
}

// MAKELPARAM packs client coordinates into the low and high words; only the down message reports
// MK_LBUTTON, since the button is released at the up message.
void postClick(HWND window, UINT down, UINT up, POINT point) {
    const LPARAM position = MAKELPARAM(point.x, point.y);
    PostMessageA(window, down, MK_LBUTTON, position);
    PostMessageA(window, up, 0, position);
}

}  // namespace

// The condition is tested before the clock, so one that already holds returns true at once, and a
// false result is only reported after the deadline has passed.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Sleep(10);
    }
    return true;
}

// search persists across polls and matchWindow only writes found on a match, so the result is null
// exactly when the timeout ran out.
HWND waitForWindow(const std::string& title, const char* className, std::chrono::milliseconds timeout) {
    Search search{title, className};
    waitUntil([&] {
        EnumWindows(&matchWindow, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
    }, timeout);
    return search.found;
}

bool waitUntilGone(HWND window, std::chrono::milliseconds timeout) {
    return waitUntil([&] { return !IsWindow(window); }, timeout);
}

std::vector<HWND> childrenOfClass(HWND parent, const char* className) {
    ChildSearch search{className, {}};
    EnumChildWindows(parent, &matchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The first match in enumeration order, or nullptr when the parent has no child of that class.
HWND childOfClass(HWND parent, const char* className) {
    const std::vector<HWND> found = childrenOfClass(parent, className);
    return found.empty() ? nullptr : found.front();
}

std::string windowText(HWND window) {
    // Text longer than 511 characters is cut; the zero-filled buffer keeps the result terminated.
    char text[512] = {};
    // WM_GETTEXT rather than GetWindowText: it also reads other threads' controls.
    SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

HWND listOf(HWND browse) { return childOfClass(browse, WC_LISTVIEWA); }
HWND toolbarOf(HWND browse) { return childOfClass(browse, TOOLBARCLASSNAMEA); }

int rowCount(HWND list) { return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }

int selectedRow(HWND list) {
    // Starting from -1 searches from the first row, and the message returns -1 when no row is
    // selected.
    return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::string cellText(HWND list, int row, int column) {
    char text[512] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text;
    // A longer cell is cut to fit the 512-byte buffer.
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

std::vector<std::string> headers(HWND list) {
    std::vector<std::string> names;
    // Reads columns until LVM_GETCOLUMNA fails past the last one, so a list without columns gives
    // an empty vector.
    for (int column = 0;; ++column) {
        char text[256] = {};
        LVCOLUMNA entry{};
        entry.mask = LVCF_TEXT;
        entry.pszText = text;
        entry.cchTextMax = sizeof text;
        if (!SendMessageA(list, LVM_GETCOLUMNA, column, reinterpret_cast<LPARAM>(&entry))) break;
        names.push_back(text);
    }
    return names;
}

void pressKey(HWND window, UINT virtualKey) {
    const UINT scan = MapVirtualKeyA(virtualKey, 0);
    // The lParam holds a repeat count of 1 in bits 0 to 15 and the scan code from bit 16 up. The
    // key-up message also sets bit 30 (key was down) and bit 31 (being released), hence 3u << 30.
    PostMessageA(window, WM_KEYDOWN, virtualKey, 1 | (scan << 16));
    PostMessageA(window, WM_KEYUP, virtualKey, 1 | (scan << 16) | (3u << 30));
}

void pressAltF4(HWND window) {
    const UINT scan = MapVirtualKeyA(VK_F4, 0);
    // Bit 29 is the context code saying Alt is held, which is what turns F4 into a system key that
    // closes the window.
    PostMessageA(window, WM_SYSKEYDOWN, VK_F4, 1 | (scan << 16) | (1u << 29));
    PostMessageA(window, WM_SYSKEYUP, VK_F4, 1 | (scan << 16) | (1u << 29) | (3u << 30));
}

void clickToolButton(HWND toolbar, int command) {
    // Buttons are located by index, so the command id is mapped to its index first; the click
    // lands at the rectangle's centre, e.g. left 24, right 48 gives x 36.
    const LRESULT index = SendMessageA(toolbar, TB_COMMANDTOINDEX, command, 0);
    RECT button{};
    SendMessageA(toolbar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&button));
    postClick(toolbar, WM_LBUTTONDOWN, WM_LBUTTONUP, POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
}

namespace {

POINT rowPoint(HWND list, int row) {
    RECT item{};
    // LVM_GETITEMRECT reads the kind of rectangle from left on input; LVIR_LABEL asks for the
    // label part.
    item.left = LVIR_LABEL;
    SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item));
    // Four pixels inside the label's left edge and halfway down the row, so the point falls on the
    // item's text.
    return POINT{item.left + 4, (item.top + item.bottom) / 2};
}

}  // namespace

void clickRow(HWND list, int row) { postClick(list, WM_LBUTTONDOWN, WM_LBUTTONUP, rowPoint(list, row)); }

void doubleClickRow(HWND list, int row) {
    const POINT point = rowPoint(list, row);
    postClick(list, WM_LBUTTONDOWN, WM_LBUTTONUP, point);
    // Down, up, double-click, up is the order a real double-click produces, with the second press
    // arriving as WM_LBUTTONDBLCLK.
    postClick(list, WM_LBUTTONDBLCLK, WM_LBUTTONUP, point);
}

void clickHeader(HWND list, int column) {
    const HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    RECT item{};
    // The rectangle is in the header's own client coordinates, so the click is posted to the
    // header rather than the list.
    SendMessageA(header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&item));
    postClick(header, WM_LBUTTONDOWN, WM_LBUTTONUP, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
}

void pressButton(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void typeText(HWND window, const std::string& text) {
    // Sent rather than posted, so the call returns only after each character is handled; the
    // unsigned char cast keeps bytes of 0x80 and above from turning into negative values.
    for (const char character : text) SendMessageA(window, WM_CHAR, static_cast<unsigned char>(character), 1);
}

void browseWithDriver(const kit::XBrowseArguments& arguments, const std::function<void()>& script) {
    // Cleared first, so a flag left over from an earlier run cannot reach this script.
    forceClose = false;
    std::atomic<bool> returned{false};
    // The thread uses returned and script by reference; the join below keeps both alive for as
    // long as it runs.
    std::thread driver([&] {
        script();
        // Set before the closing loop starts, so close confirmations already see it when the first
        // WM_CLOSE arrives.
        forceClose = true;
        // Enumeration repeats every 100 ms because closing one window can open another, such as a
        // confirmation box.
        while (!returned) {
            EnumWindows(&closeOne, 0);
            Sleep(100);
        }
    });
    // The exception is held rather than left to propagate, so returned is still set and the thread
    // joined; destroying a joinable std::thread calls std::terminate.
    std::exception_ptr failure;
    try {
        kit::XBROWSE(arguments);
    } catch (...) {
        failure = std::current_exception();
    }
    returned = true;
    driver.join();
    forceClose = false;
    if (failure) std::rethrow_exception(failure);
}

}  // namespace kittest
