// The list window's set-up hook in a real browse window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include <commctrl.h>

#include "browser/class_list.h"
#include "kit/browse.h"
#include "kit/modal_loop.h"
#include "runtime/text.h"
#include "tests/kit/driver.h"

namespace {

// What the idle observer read from the window before closing it.
struct Shown {
    std::vector<std::string> headers;
    bool wholeRow = false;
};

// Opens the list window over `rows` with the hook, reads it when it is idle, closes it.
Shown showClassList(const runtime::ArrayRef& rows) {
    Shown shown;
    // The observer removes itself first so that it runs only once, then reads the column headers
    // and the full-row-select style, and posts WM_CLOSE so that XBROWSE can return.
    kit::setIdleObserver([&](HWND window) {
        kit::setIdleObserver({});
        const HWND list = kittest::listOf(window);
        shown.headers = kittest::headers(list);
        shown.wholeRow = (SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT) != 0;
        PostMessageA(window, WM_CLOSE, 0, 0);
    });
    kit::XBROWSE({.rows = rows, .title = "Available OLE classes", .setup = browser::nameClassListColumns});
    // Cleared again in case the window closed without ever becoming idle.
    kit::setIdleObserver({});
    return shown;
}

}  // namespace

TEST(ClassListWindow, HookNamesBothColumnsOrTheOnlyColumnOfAnEmptyList) {
    const runtime::ArrayRef classRow = runtime::makeArray();
    // A ProgID field in the form the class rows use: the name, a zero character, then blanks up to
    // 40.
    runtime::AADD(classRow, runtime::PADR(std::string("Scripting.Dictionary") + '\0', 40));
    runtime::AADD(classRow, runtime::PADR(std::string("C:\\windows\\system32\\scrrun.dll"), 85));
    const runtime::ArrayRef oneClass = runtime::makeArray();
    runtime::AADD(oneClass, classRow);

    // An empty list shows only the ProgID column, yet it still has full-row selection.
    const Shown empty = showClassList(runtime::makeArray());
    EXPECT_EQ(empty.headers, std::vector<std::string>{"ProgID"});
    EXPECT_TRUE(empty.wholeRow);

    const Shown full = showClassList(oneClass);
    EXPECT_EQ(full.headers, (std::vector<std::string>{"ProgID", "Server filename"}));
    EXPECT_TRUE(full.wholeRow);
}
