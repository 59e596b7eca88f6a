// The browse window as a user meets it: a real window under the X server,
// driven from a second thread with keys, clicks and button presses.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <winspool.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "kit/browse.h"
#include "kit/browse_toolbar.h"
#include "kit/message_box.h"
#include "kit/modal_loop.h"
#include "runtime/recovery.h"
#include "runtime/runtime_error.h"
#include "tests/kit/driver.h"

namespace {

using runtime::Value;
using namespace kittest;

// Each row gets an array reference of its own, so tests can check that the browse kept or moved
// the very same row objects.
runtime::ArrayRef tableOf(const std::vector<std::vector<Value>>& rows) {
    runtime::ArrayRef table = runtime::makeArray();
    for (const auto& fields : rows) {
        runtime::ArrayRef row = runtime::makeArray();
        *row = fields;
        table->push_back(Value(row));
    }
    return table;
}

// Reads every cell the list view shows, taking the column count from its headers and the row count
// from the list itself.
std::vector<std::vector<std::string>> cellsOf(HWND list) {
    std::vector<std::vector<std::string>> cells;
    const std::size_t columns = headers(list).size();
    for (int row = 0; row < rowCount(list); ++row) {
        cells.emplace_back();
        for (std::size_t column = 0; column < columns; ++column)
            cells.back().push_back(cellText(list, row, static_cast<int>(column)));
    }
    return cells;
}

// The first element of each row followed by a blank, e.g. "a b c ". Every row must be an array.
std::string firstFields(const runtime::ArrayRef& rows) {
    std::string text;
    for (const Value& row : *rows) text += (*row.array())[0].text() + " ";
    return text;
}

// Returns `wanted` only if some static control of the dialog shows exactly that text, and an empty
// string otherwise. Comparing the result with the expected text is therefore an exact-match test.
std::string staticTextOf(HWND dialog, const std::string& wanted) {
    for (const HWND control : childrenOfClass(dialog, "Static"))
        if (windowText(control) == wanted) return wanted;
    return {};
}

// ---------------------------------------------------------------- what it shows

// The window is read on its own thread at its first idle moment, then closed.
struct Shown {
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> cells;
    // True when the list view has the full-row-select extended style.
    bool wholeRow = false;
    bool listHasFocus = false;
    // True when the window's centre is within a pixel of the work area's centre on both axes. Sums
    // of the two edges are compared, so they may differ by 2.
    bool centred = false;
    std::vector<int> toolbar;  // command ids, 0 for a group separator
    std::vector<std::string> tips;
};

// The idle observer removes itself first, so it runs only once. It runs on the window's own
// thread, inside the browse's message loop, so it can send messages and read focus directly.
// XBROWSE returns only once the window has closed. Clearing the observer again afterwards leaves
// none behind for the next test if the window never went idle.
Shown showAndRead(kit::XBrowseArguments arguments) {
    Shown shown;
    kit::setIdleObserver([&](HWND window) {
        kit::setIdleObserver({});
        const HWND list = listOf(window);
        shown.headers = headers(list);
        shown.cells = cellsOf(list);
        shown.wholeRow = (SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT) != 0;
        // GetFocus answers for the calling thread's queue, so this check is meaningful only
        // because the observer runs on the window's thread.
        shown.listHasFocus = GetFocus() == list;
        RECT frame{};
        RECT work{};
        GetWindowRect(window, &frame);
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        shown.centred = std::abs((frame.left + frame.right) - (work.left + work.right)) <= 2 &&
                        std::abs((frame.top + frame.bottom) - (work.top + work.bottom)) <= 2;
        const HWND toolbar = toolbarOf(window);
        const int count = static_cast<int>(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
        for (int index = 0; index < count; ++index) {
            TBBUTTON button{};
            SendMessageA(toolbar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button));
            const bool separator = (button.fsStyle & BTNS_SEP) != 0;
            shown.toolbar.push_back(separator ? 0 : button.idCommand);
            if (separator) continue;
            // Asks the window for a button's tip the way a tooltip control would: a
            // TTN_GETDISPINFOA notification whose idFrom is the command id. A tip pointer left
            // null is recorded as an empty text.
            NMTTDISPINFOA tip{};
            tip.hdr.hwndFrom = nullptr;
            tip.hdr.idFrom = static_cast<UINT_PTR>(button.idCommand);
            tip.hdr.code = TTN_GETDISPINFOA;
            SendMessageA(window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
            shown.tips.push_back(tip.lpszText ? tip.lpszText : "");
        }
        // Posted rather than sent, so the close is handled after the observer has returned.
        PostMessageA(window, WM_CLOSE, 0, 0);
    });
    kit::XBROWSE(arguments);
    kit::setIdleObserver({});
    return shown;
}

// The expected toolbar: four moves, a separator, add/edit/delete, a separator, then print and
// Excel. Each zero stands for a separator, and kTips has one entry for each of the nine buttons.
const std::vector<int> kTools = {kit::kCommandTop,   kit::kCommandMoveUp, kit::kCommandMoveDown, kit::kCommandBottom,
                                  0,                  kit::kCommandAdd,    kit::kCommandEdit,     kit::kCommandDelete,
                                  0,                  kit::kCommandPrint,  kit::kCommandExcel};
const std::vector<std::string> kTips = {"Top", "Move Up", "Move Down", "Bottom", "Add", "Edit", "Delete", "Print", "Excel"};

TEST(BrowseWindow, ShowsRowsAsTheirShapeSays) {
    std::string progId = "Scripting.Dictionary";
    std::string progIdField = progId;
    progIdField.push_back('\0');
    progIdField.resize(40, ' ');
    struct Case {
        const char* name;
        runtime::ArrayRef rows;
        std::vector<std::string> headers;
        std::vector<std::vector<std::string>> cells;
    };
    runtime::ArrayRef texts = runtime::makeArray();
    *texts = {Value("beta"), Value(), Value("alpha")};
    // A nil row or element shows as blank and 7 shows as "7". The ProgID field shows as the ProgID
    // plus 20 blanks, 40 characters with no zero. An empty browse has the header "A" and no rows.
    const Case cases[] = {
        {"texts", texts, {"A"}, {{"beta"}, {""}, {"alpha"}}},
        {"arrays", tableOf({{progIdField, Value(), 7}, {"y", "z", "w"}}), {"A", "B", "C"},
         {{progId + std::string(40 - progId.size(), ' '), "", "7"}, {"y", "z", "w"}}},
        {"empty", runtime::makeArray(), {"A"}, {}},
    };
    for (const Case& c : cases) {
        const Shown shown = showAndRead({.rows = c.rows, .title = "Shapes"});
        EXPECT_EQ(shown.headers, c.headers) << c.name;
        EXPECT_EQ(shown.cells, c.cells) << c.name;
        EXPECT_TRUE(shown.wholeRow) << c.name;
        EXPECT_TRUE(shown.listHasFocus) << c.name;
        EXPECT_TRUE(shown.centred) << c.name;
        EXPECT_EQ(shown.toolbar, kTools) << c.name;  // no Select without a select action
        EXPECT_EQ(shown.tips, kTips) << c.name;
    }
}

// The first column's width beside what the list view makes of a text.
struct FirstColumn {
    // Column 0's width as the window left it.
    int width = 0;
    int textWidth = 0;  // the list view's measure of the text
    int fitWidth = 0;   // the width the list view itself gives the column to show its rows whole
    int listWidth = 0;  // the list's client area
    // The window's outer width, frame included.
    int windowWidth = 0;
};

// Reads the widths at the window's first idle moment, then closes it. The column's own width is
// read before the autosize request, because that request changes it.
FirstColumn firstColumnBeside(const runtime::ArrayRef& rows, const std::string& text) {
    FirstColumn column;
    kit::setIdleObserver([&](HWND window) {
        kit::setIdleObserver({});
        const HWND list = listOf(window);
        column.width = static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0));
        column.textWidth =
            static_cast<int>(SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text.c_str())));
        RECT client{};
        GetClientRect(list, &client);
        column.listWidth = client.right;
        RECT frame{};
        GetWindowRect(window, &frame);
        column.windowWidth = frame.right - frame.left;
        // LVSCW_AUTOSIZE makes the list view size the column to its contents. Reading the width
        // back gives the width the list view itself would choose.
        SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE);
        column.fitWidth = static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0));
        PostMessageA(window, WM_CLOSE, 0, 0);
    });
    kit::XBROWSE({.rows = rows, .title = "Widths"});
    kit::setIdleObserver({});
    return column;
}

// Thirty rows (more than show at once), all short but row 25: well past the
// first rows, and past the number of longest texts that are measured.
runtime::ArrayRef shortRowsAndOneLong(const std::string& text) {
    // Row 25 holds `text`; every other row holds "Count".
    runtime::ArrayRef rows = runtime::makeArray();
    for (int row = 0; row < 30; ++row) rows->push_back(Value(row == 25 ? text : "Count"));
    return rows;
}

// The long line must be shown whole: at least as wide as the list view's measure of it and as its
// own autosize. Then 250 W's, wider than the work area, must bring the window to exactly the work
// area's width.
TEST(BrowseWindow, ColumnShowsItsWidestTextWholeWithinTheWorkArea) {
    const std::string line = "STDCALL dispatch FUNC VARIANT_BOOL ReplaceAllOccurrences( [in] BSTR, [in] BSTR, [in, "
                             "optional] VARIANT, [out, retval] VARIANT_BOOL* )";
    const FirstColumn fitting = firstColumnBeside(shortRowsAndOneLong(line), line);
    EXPECT_GE(fitting.width, fitting.textWidth);
    EXPECT_GE(fitting.width, fitting.fitWidth);

    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const std::string wide(250, 'W');
    const FirstColumn capped = firstColumnBeside(shortRowsAndOneLong(wide), wide);
    ASSERT_GT(capped.textWidth, work.right - work.left);
    EXPECT_EQ(capped.windowWidth, work.right - work.left);
    EXPECT_EQ(capped.width, capped.listWidth);  // the whole list beside its scroll bar, and no more
}

// The list view shows a cell's first 259 characters: the column is as wide
// as those need, whatever follows them.
TEST(BrowseWindow, ColumnIsMeasuredOnTheTextAsFarAsTheListShowsIt) {
    // `shown` is 259 characters, its last a wide W. `longer` adds 40 more W's past what the list
    // shows, so its column width must equal shownWidth. `narrow`, lacking the W, must come out
    // narrower, which shows that the 259th character is measured.
    const std::string narrow(258, 'i');
    const std::string shown = narrow + "W";
    const std::string longer = shown + std::string(40, 'W');
    const int shownWidth = firstColumnBeside(shortRowsAndOneLong(shown), shown).width;
    EXPECT_EQ(firstColumnBeside(shortRowsAndOneLong(longer), longer).width, shownWidth);
    EXPECT_GT(shownWidth, firstColumnBeside(shortRowsAndOneLong(narrow), narrow).width);
}

// What the window writes for a request of the list view (LVN_GETDISPINFOA or
// W) for row `row`, with a buffer of `capacity` characters followed by guard
// characters: the text up to its zero, as ASCII, and whether every guard stayed.
template <class Info, class Char>
std::pair<std::string, bool> requestedCellText(HWND window, UINT code, int row, int capacity) {
    // The buffer is `capacity` characters followed by 16 guard characters. The request is built as
    // the list view would build it, with hdr set to {list, its control id, code}, and is sent to
    // the browse window.
    constexpr Char kGuard = '#';
    std::vector<Char> buffer(static_cast<std::size_t>(capacity) + 16, kGuard);
    const HWND list = listOf(window);
    Info info{};
    info.hdr = {list, static_cast<UINT_PTR>(GetDlgCtrlID(list)), code};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = row;
    info.item.pszText = buffer.data();
    info.item.cchTextMax = capacity;
    // WM_NOTIFY carries only a pointer, so the ANSI form of SendMessage also serves the wide
    // request.
    SendMessageA(window, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    const auto end = std::find(buffer.begin(), buffer.end(), Char{});
    std::string text;
    for (auto it = buffer.begin(); it != end; ++it) text.push_back(static_cast<char>(*it));
    // Any write from index `capacity` on, a terminating zero included, breaks a guard. The zero
    // must therefore fall within the first `capacity` characters.
    const bool guardKept = std::all_of(buffer.begin() + capacity, buffer.end(), [](Char c) { return c == kGuard; });
    return {text, guardKept};
}

// What the window hands the list view for a cell: the text cut to the
// buffer the list view offers, terminating zero included, and nothing
// written past that buffer, on the ANSI and the wide request alike.
TEST(BrowseWindow, CellTextFillsTheListViewsBufferAndNoMore) {
    const std::string line = "STDCALL dispatch FUNC VARIANT_BOOL Exists( [in] VARIANT )";
    const std::string longer(300, 'x');
    runtime::ArrayRef rows = runtime::makeArray();
    *rows = {Value(line), Value(longer)};
    struct Case {
        int row;
        int capacity;
        std::string expected;
    };
    const int lineSize = static_cast<int>(line.size());
    // The capacity includes the zero. lineSize+1 fits the whole line, lineSize cuts its last
    // character, and 8 leaves 7 characters. 260 of the 300 x's leaves 259, and 1 leaves only the
    // zero, an empty text.
    const Case cases[] = {
        {0, lineSize + 1, line},                         // exactly room for it
        {0, lineSize, line.substr(0, line.size() - 1)},  // one short: cut
        {0, 8, line.substr(0, 7)},
        {1, 260, longer.substr(0, 259)},                 // what the list view offers when it paints
        {0, 1, ""},
    };
    std::vector<std::pair<std::string, bool>> narrow, wide;
    // Both requests for every case are made on the window's thread before it closes.
    kit::setIdleObserver([&](HWND window) {
        kit::setIdleObserver({});
        for (const Case& c : cases) {
            narrow.push_back(requestedCellText<NMLVDISPINFOA, char>(window, LVN_GETDISPINFOA, c.row, c.capacity));
            wide.push_back(requestedCellText<NMLVDISPINFOW, wchar_t>(window, LVN_GETDISPINFOW, c.row, c.capacity));
        }
        PostMessageA(window, WM_CLOSE, 0, 0);
    });
    kit::XBROWSE({.rows = rows, .title = "Cells"});
    kit::setIdleObserver({});
    // Stops here if the observer did not run, before the loop indexes results that were never
    // gathered.
    ASSERT_EQ(narrow.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(narrow[i], std::make_pair(cases[i].expected, true)) << "ANSI, case " << i;
        EXPECT_EQ(wide[i], std::make_pair(cases[i].expected, true)) << "wide, case " << i;
    }
}

// The setup hook runs before the window is shown, and can rename columns and set the marquee
// style. Giving a select action appends a separator and a Select button with its tip.
TEST(BrowseWindow, SetupHookNamesColumnsBeforeShowingAndSelectJoinsTheToolBar) {
    // Starts true, so the check below fails if the hook never ran.
    bool visibleDuringHook = true;
    const Shown shown = showAndRead({.rows = tableOf({{"a", "b"}}),
                                     .title = "Hooked",
                                     .setup = [&](kit::Browse& browse) {
                                         const HWND window = FindWindowA(nullptr, "Hooked");
                                         visibleDuringHook = window && IsWindowVisible(window);
                                         browse.aCols[0].cHeader = "ProgID";
                                         browse.aCols[1].cHeader = "Server filename";
                                         browse.nMarqueeStyle = 5;
                                     },
                                     .select = [](kit::Browse&, int) {}});
    EXPECT_FALSE(visibleDuringHook);
    EXPECT_EQ(shown.headers, (std::vector<std::string>{"ProgID", "Server filename"}));
    EXPECT_TRUE(shown.wholeRow);

    std::vector<int> tools = kTools;
    tools.insert(tools.end(), {0, kit::kCommandSelect});
    std::vector<std::string> tips = kTips;
    tips.push_back("Select");
    EXPECT_EQ(shown.toolbar, tools);
    EXPECT_EQ(shown.tips, tips);
}

// ---------------------------------------------------------------- choosing

enum class Trigger { Enter, DoubleClick, SelectButton };

// Runs each test below once for every way of choosing a row.
class SelectTriggers : public ::testing::TestWithParam<Trigger> {};

// Move Down makes index 1 current. Each trigger must then call select once with currentRow 2
// (counted from 1), column 1 and that row's two elements. After that the close confirmation is
// asked once and the window closes.
TEST_P(SelectTriggers, CallTheSelectActionWithTheCurrentRowThenAskToClose) {
    const runtime::ArrayRef rows = tableOf({{"one", "1.dll"}, {"two", "2.dll"}, {"three", "3.dll"}});
    struct Call {
        std::size_t row;
        int column;
        Value first;
        Value second;
    };
    std::vector<Call> calls;
    int confirmations = 0;
    kit::XBrowseArguments arguments{
        .rows = rows,
        .title = "Choose",
        .select = [&](kit::Browse& browse, int column) {
            calls.push_back({browse.currentRow(), column, browse.aCols[0].Value(), browse.aCols[1].Value()});
        },
        .confirmClose = [&](kit::Browse&) {
            ++confirmations;
            return true;
        }};
    browseWithDriver(arguments, [&] {
        const HWND window = waitForWindow("Choose");
        ASSERT_TRUE(window);
        const HWND list = listOf(window);
        clickToolButton(toolbarOf(window), kit::kCommandMoveDown);
        ASSERT_TRUE(waitUntil([&] { return selectedRow(list) == 1; }));
        switch (GetParam()) {
            case Trigger::Enter: pressKey(list, VK_RETURN); break;
            case Trigger::DoubleClick: doubleClickRow(list, 1); break;
            case Trigger::SelectButton: clickToolButton(toolbarOf(window), kit::kCommandSelect); break;
        }
        EXPECT_TRUE(waitUntilGone(window));
    });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].row, 2u);
    EXPECT_EQ(calls[0].column, 1);
    EXPECT_EQ(calls[0].first, Value("two"));
    EXPECT_EQ(calls[0].second, Value("2.dll"));
    EXPECT_EQ(confirmations, 1);
}

INSTANTIATE_TEST_SUITE_P(BrowseWindow, SelectTriggers,
                         ::testing::Values(Trigger::Enter, Trigger::DoubleClick, Trigger::SelectButton));

// With no rows there is nothing to choose, but each select request is still
// followed by the close request and so by the close confirmation.
TEST_P(SelectTriggers, OnAnEmptyListAskToCloseWithoutCallingTheAction) {
    // An empty list has no row to double-click.
    if (GetParam() == Trigger::DoubleClick) GTEST_SKIP() << "no row to double-click";
    int calls = 0;
    int confirmations = 0;
    kit::XBrowseArguments arguments{.rows = runtime::makeArray(),
                                    .title = "Nothing to choose",
                                    .select = [&](kit::Browse&, int) { ++calls; },
                                    .confirmClose = [&](kit::Browse&) {
                                        ++confirmations;
                                        return true;
                                    }};
    browseWithDriver(arguments, [&] {
        const HWND window = waitForWindow("Nothing to choose");
        ASSERT_TRUE(window);
        if (GetParam() == Trigger::Enter)
            pressKey(listOf(window), VK_RETURN);
        else
            clickToolButton(toolbarOf(window), kit::kCommandSelect);
        EXPECT_TRUE(waitUntilGone(window));
    });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(confirmations, 1);
}

// Enter is ignored without a select action. The Down key is posted after the Enter, so the
// selection moving to index 1 shows that the Enter was already handled. A double-click opens the
// editor with one field for a text row. Cancel leaves the rows unchanged.
TEST(BrowseWindow, WithoutSelectActionEnterDoesNothingAndDoubleClickEdits) {
    runtime::ArrayRef rows = runtime::makeArray();
    *rows = {Value("alpha"), Value("beta"), Value("gamma")};
    std::vector<std::string> editorFields;
    browseWithDriver({.rows = rows, .title = "Plain"}, [&] {
        const HWND window = waitForWindow("Plain");
        ASSERT_TRUE(window);
        const HWND list = listOf(window);
        pressKey(list, VK_RETURN);
        pressKey(list, VK_DOWN);  // handled after the Enter: when the row moved, the Enter is done
        ASSERT_TRUE(waitUntil([&] { return selectedRow(list) == 1; }));
        EXPECT_TRUE(IsWindowVisible(window));

        doubleClickRow(list, 2);
        const HWND editor = waitForWindow("Edit Record");
        ASSERT_TRUE(editor);
        EXPECT_FALSE(IsWindowEnabled(window));  // modal over the browse
        for (const HWND field : childrenOfClass(editor, "Edit")) editorFields.push_back(windowText(field));
        pressButton(editor, IDCANCEL);
        EXPECT_TRUE(waitUntilGone(editor));
        EXPECT_TRUE(IsWindowVisible(window));
        PostMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_TRUE(waitUntilGone(window));
    });
    EXPECT_EQ(editorFields, std::vector<std::string>{"gamma"});
    EXPECT_EQ(*rows, (runtime::Array{Value("alpha"), Value("beta"), Value("gamma")}));
}

// The confirmation refuses until `allow` is set. Sorting by column 0 gives a, b, c, and Bottom
// makes index 2 current, which is row 3 counted from 1. Each way of asking to close must ask
// exactly once and leave the window, the cells and the selection as they were. The final allowed
// close is the fourth ask.
TEST(BrowseWindow, RefusedCloseKeepsWindowRowsOrderAndCurrentRow) {
    const runtime::ArrayRef rows = tableOf({{"c", "1"}, {"a", "2"}, {"b", "3"}});
    std::atomic<int> asked{0};
    std::atomic<bool> allow{false};
    std::atomic<std::size_t> currentWhenAsked{0};
    kit::XBrowseArguments arguments{.rows = rows,
                                    .title = "Keep me",
                                    .confirmClose = [&](kit::Browse& browse) {
                                        currentWhenAsked = browse.currentRow();
                                        ++asked;
                                        return allow || forceClose;
                                    }};
    browseWithDriver(arguments, [&] {
        const HWND window = waitForWindow("Keep me");
        ASSERT_TRUE(window);
        const HWND list = listOf(window);
        clickHeader(list, 0);  // sorted a, b, c: the order the refusals must keep
        clickToolButton(toolbarOf(window), kit::kCommandBottom);
        ASSERT_TRUE(waitUntil([&] { return selectedRow(list) == 2; }));
        const auto before = cellsOf(list);
        ASSERT_EQ(before[0][0], "a");

        struct Way {
            const char* name;
            std::function<void()> ask;
        };
        const Way ways[] = {
            {"close box", [&] { PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
            {"Escape", [&] { pressKey(list, VK_ESCAPE); }},
            {"Alt+F4", [&] { pressAltF4(list); }},
        };
        for (const Way& way : ways) {
            const int previous = asked;
            way.ask();
            // The 5-second limit is passed explicitly.
            EXPECT_TRUE(waitUntil([&] { return asked == previous + 1; }, 5s)) << way.name;
            EXPECT_EQ(currentWhenAsked, 3u) << way.name;
            // A short pause gives the window time to act on the refusal before it is checked.
            Sleep(50);
            EXPECT_TRUE(IsWindowVisible(window)) << way.name;
            EXPECT_EQ(cellsOf(list), before) << way.name;
            EXPECT_EQ(selectedRow(list), 2) << way.name;
        }
        allow = true;
        PostMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_TRUE(waitUntilGone(window));
    });
    EXPECT_EQ(asked, 4);
    // The header sort stays in the caller's array after the window has gone.
    EXPECT_EQ(firstFields(rows), "a b c ");
}

// ---------------------------------------------------------------- tools

TEST(BrowseWindow, HeaderClicksSortTheCallersRowsAndReverse) {
    // Column 0 ascending turns b1 a2 b3 a4 into a2 a4 b1 b3, "2413". The current row b1 moves with
    // the sort to index 2. A second click reverses: b1 b3 a2 a4, "1324", with ties kept in their
    // order. Column 1 then sorts "1234", which leaves first fields b a b a and b1 back at index 0.
    const runtime::ArrayRef rows = tableOf({{"b", "1"}, {"a", "2"}, {"b", "3"}, {"a", "4"}});
    const runtime::ArrayRef firstRow = (*rows)[0].array();
    std::vector<std::string> seen;
    int followed = -1;
    browseWithDriver({.rows = rows, .title = "Sort"}, [&] {
        const HWND window = waitForWindow("Sort");
        ASSERT_TRUE(window);
        const HWND list = listOf(window);
        auto column = [&](int index) {
            std::string text;
            for (int row = 0; row < rowCount(list); ++row) text += cellText(list, row, index);
            return text;
        };
        clickHeader(list, 0);
        ASSERT_TRUE(waitUntil([&] { return column(1) == "2413"; })) << column(1);
        followed = selectedRow(list);  // the first row, ("b", "1"), is still the current one
        seen.push_back(column(1));
        clickHeader(list, 0);
        ASSERT_TRUE(waitUntil([&] { return column(1) == "1324"; })) << column(1);
        seen.push_back(column(1));
        clickHeader(list, 1);
        ASSERT_TRUE(waitUntil([&] { return column(1) == "1234"; })) << column(1);
        seen.push_back(column(1));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"2413", "1324", "1234"}));
    EXPECT_EQ(followed, 2);
    EXPECT_EQ((*rows)[0].array(), firstRow);  // the caller's own rows, sorted in place
    EXPECT_EQ(firstFields(rows), "b a b a ");
}

// Deleting the current row "two" first asks Yes/No in a box captioned "Select an option". No keeps
// all three rows. Yes removes the row, so "three" moves up to index 1 and the selection stays at
// index 1.
TEST(BrowseWindow, DeleteAsksFirstAndRemovesOnlyOnYes) {
    const runtime::ArrayRef rows = tableOf({{"one"}, {"two"}, {"three"}});
    std::string question;
    std::string caption;
    browseWithDriver({.rows = rows, .title = "Delete"}, [&] {
        const HWND window = waitForWindow("Delete");
        ASSERT_TRUE(window);
        const HWND list = listOf(window);
        const HWND toolbar = toolbarOf(window);
        clickToolButton(toolbar, kit::kCommandMoveDown);
        ASSERT_TRUE(waitUntil([&] { return selectedRow(list) == 1; }));

        clickToolButton(toolbar, kit::kCommandDelete);
        HWND box = waitForWindow("Select an option", "#32770");
        ASSERT_TRUE(box);
        caption = windowText(box);
        question = staticTextOf(box, "Delete Record?");
        EXPECT_EQ(rowCount(list), 3);
        pressButton(box, IDNO);
        ASSERT_TRUE(waitUntilGone(box));
        EXPECT_EQ(rowCount(list), 3);

        clickToolButton(toolbar, kit::kCommandDelete);
        box = waitForWindow("Select an option", "#32770");
        ASSERT_TRUE(box);
        pressButton(box, IDYES);
        ASSERT_TRUE(waitUntil([&] { return rowCount(list) == 2; }));
        EXPECT_EQ(cellText(list, 1, 0), "three");
        EXPECT_EQ(selectedRow(list), 1);
    });
    EXPECT_EQ(question, "Delete Record?");
    EXPECT_EQ(caption, "Select an option");
    EXPECT_EQ(firstFields(rows), "one three ");
}

// The editor shows the ProgID field as its shown text, 11 characters plus 29 blanks. Since that
// field is not changed, the stored element keeps its zero and blanks, and only "new.dll" is
// written. Add appends a 2-element array row at index 2 and makes it the selection.
TEST(BrowseWindow, RowEditorChangesTheCallersArray) {
    std::string progIdField = "Excel.Sheet";
    progIdField.push_back('\0');
    progIdField.resize(40, ' ');
    const runtime::ArrayRef rows = tableOf({{progIdField, "old.dll"}, {"b", "c"}});
    const runtime::ArrayRef firstRow = (*rows)[0].array();
    std::vector<std::string> shownInEditor;
    browseWithDriver({.rows = rows, .title = "Edit"}, [&] {
        const HWND window = waitForWindow("Edit");
        ASSERT_TRUE(window);
        const HWND list = listOf(window);

        clickToolButton(toolbarOf(window), kit::kCommandEdit);
        HWND editor = waitForWindow("Edit Record");
        ASSERT_TRUE(editor);
        std::vector<HWND> fields = childrenOfClass(editor, "Edit");
        ASSERT_EQ(fields.size(), 2u);
        for (const HWND field : fields) shownInEditor.push_back(windowText(field));
        SendMessageA(fields[1], WM_SETTEXT, 0, reinterpret_cast<LPARAM>("new.dll"));
        pressButton(editor, IDOK);
        ASSERT_TRUE(waitUntilGone(editor));
        EXPECT_EQ(cellText(list, 0, 1), "new.dll");

        clickToolButton(toolbarOf(window), kit::kCommandAdd);
        editor = waitForWindow("Add Record");
        ASSERT_TRUE(editor);
        fields = childrenOfClass(editor, "Edit");
        ASSERT_EQ(fields.size(), 2u);
        SendMessageA(fields[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Added.Class"));
        SendMessageA(fields[1], WM_SETTEXT, 0, reinterpret_cast<LPARAM>("added.dll"));
        pressButton(editor, IDOK);
        ASSERT_TRUE(waitUntilGone(editor));
        EXPECT_TRUE(waitUntil([&] { return rowCount(list) == 3 && selectedRow(list) == 2; }));
    });
    EXPECT_EQ(shownInEditor, (std::vector<std::string>{"Excel.Sheet" + std::string(29, ' '), "old.dll"}));
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].array(), firstRow);
    EXPECT_EQ((*firstRow)[0], Value(progIdField));  // untouched: zero character and blanks kept
    EXPECT_EQ((*firstRow)[1], Value("new.dll"));
    ASSERT_TRUE((*rows)[2].isArray());
    EXPECT_EQ(*(*rows)[2].array(), (runtime::Array{Value("Added.Class"), Value("added.dll")}));
}

// Each export target names its own application in the alert when it cannot hand the rows over.
TEST(BrowseWindow, ExcelButtonSaysPlainlyWhenTheApplicationIsMissing) {
    struct Case {
        bool toExcel;
        std::string alert;
    };
    const Case cases[] = {
        {true, "Excel is not installed, so the rows cannot be handed to it."},
        {false, "a Calc-type office suite (OpenOffice or LibreOffice Calc) is not installed, so the rows cannot be "
                "handed to it."},
    };
    for (const Case& c : cases) {
        std::string text;
        browseWithDriver({.rows = tableOf({{"a", "b"}}), .title = "Export", .exportToExcel = c.toExcel}, [&] {
            const HWND window = waitForWindow("Export");
            ASSERT_TRUE(window);
            clickToolButton(toolbarOf(window), kit::kCommandExcel);
            // Waits longer than the default for this alert.
            const HWND box = waitForWindow("Alert", "#32770", 30s);
            ASSERT_TRUE(box);
            text = staticTextOf(box, c.alert);
            pressButton(box, IDOK);
            EXPECT_TRUE(waitUntilGone(box));
        });
        EXPECT_EQ(text, c.alert);
    }
}

TEST(BrowseWindow, PrintWithoutPrinterSaysSo) {
    DWORD needed = 0;
    DWORD printers = 0;
    // Asked with no buffer, EnumPrinters reports only the bytes it would need. Any non-zero amount
    // means some printer is present.
    EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, nullptr, 0, &needed, &printers);
    if (needed > 0) GTEST_SKIP() << "a printer is installed here; the report goes to it only by hand";
    const std::string expected = "No printer is installed, so the rows cannot be printed.";
    std::string text;
    browseWithDriver({.rows = tableOf({{"a", "b"}}), .title = "Print"}, [&] {
        const HWND window = waitForWindow("Print");
        ASSERT_TRUE(window);
        clickToolButton(toolbarOf(window), kit::kCommandPrint);
        const HWND box = waitForWindow("Alert", "#32770");
        ASSERT_TRUE(box);
        text = staticTextOf(box, expected);
        pressButton(box, IDOK);
        EXPECT_TRUE(waitUntilGone(box));
    });
    EXPECT_EQ(text, expected);
}

// ---------------------------------------------------------------- error guard

struct HandlerReached {};
// Written by testHandler and read by the guard test, which resets them through TestErrorHandler.
int handlerCalls = 0;
std::string handledOperation;

// Records the error's operation, then throws, so control leaves the browse and reaches the test's
// catch instead of returning.
void testHandler(const runtime::RuntimeError& error) {
    ++handlerCalls;
    handledOperation = error.operation;
    throw HandlerReached{};  // a handler must not return
}

// Installs testHandler and clears the records for one case. On destruction it puts back the
// handler that was there before.
class TestErrorHandler {
public:
    TestErrorHandler() : previous_(runtime::setErrorHandler(&testHandler)) {
        handlerCalls = 0;
        handledOperation.clear();
    }
    ~TestErrorHandler() { runtime::setErrorHandler(previous_); }

private:
    runtime::ErrorHandler previous_;
};

// Raises an argument error carrying `operation`, which testHandler records.
[[noreturn]] void raiseIn(const char* operation) {
    runtime::raise(runtime::argumentError("TEST", 1, operation, {}));
}

// Errors raised in the setup hook or in select after the Select button are swallowed: the handler
// is never reached. Errors raised in select after Enter, or in the close confirmation, reach the
// handler with their operation name. In every case the callback stops at the raise.
TEST(BrowseWindow, GuardSwallowsSetupAndSelectButtonErrorsButNotEnterOrConfirmation) {
    enum class Where { SetupHook, SelectButton, Enter, CloseConfirmation };
    struct Case {
        Where where;
        const char* operation;
        bool reachesHandler;
    };
    const Case cases[] = {
        {Where::SetupHook, "setup", false},
        {Where::SelectButton, "select", false},
        {Where::Enter, "select", true},
        {Where::CloseConfirmation, "confirm", true},
    };
    for (const Case& c : cases) {
        const TestErrorHandler handler;
        bool passedTheError = false;
        int selects = 0;
        kit::XBrowseArguments arguments{.rows = tableOf({{"a"}, {"b"}}), .title = "Guard"};
        if (c.where == Where::SetupHook)
            arguments.setup = [&](kit::Browse&) {
                raiseIn("setup");
                passedTheError = true;
            };
        arguments.select = [&](kit::Browse&, int) {
            ++selects;
            if (c.where == Where::SelectButton || c.where == Where::Enter) raiseIn("select");
            passedTheError = true;
        };
        arguments.confirmClose = [&](kit::Browse&) {
            // Only the CloseConfirmation case raises here.
            if (c.where == Where::CloseConfirmation && !forceClose) raiseIn("confirm");
            return true;
        };
        bool threw = false;
        // A recovery block further out must not catch what goes to the handler.
        const auto outer = runtime::recover([&] {
            try {
                browseWithDriver(arguments, [&] {
                    const HWND window = waitForWindow("Guard");
                    ASSERT_TRUE(window);
                    const HWND list = listOf(window);
                    if (c.where == Where::SelectButton) clickToolButton(toolbarOf(window), kit::kCommandSelect);
                    if (c.where == Where::Enter) pressKey(list, VK_RETURN);
                    if (c.where == Where::SetupHook || c.where == Where::CloseConfirmation)
                        PostMessageA(window, WM_CLOSE, 0, 0);
                    EXPECT_TRUE(waitUntilGone(window));
                });
            } catch (const HandlerReached&) {
                threw = true;
            }
        });
        // The case's index labels any failure.
        const int index = static_cast<int>(c.where);
        // No error may reach the outer recovery block.
        EXPECT_FALSE(outer) << index;
        EXPECT_EQ(threw, c.reachesHandler) << index;
        EXPECT_EQ(handlerCalls, c.reachesHandler ? 1 : 0) << index;
        if (c.reachesHandler) {
            EXPECT_EQ(handledOperation, c.operation) << index;
        }
        EXPECT_FALSE(passedTheError) << index;  // the callback ended where the error arose
        if (c.where == Where::SelectButton || c.where == Where::Enter) {
            EXPECT_EQ(selects, 1) << index;
        }
    }
}

// The driver thread must run before the boxes are opened, because each box call blocks until its
// box is answered. Pressing No makes MSGYESNO return false. `answer` starts true, so a false
// result can only have come from the box.
TEST(MessageBoxes, AlertAndYesNoAreStandardBoxesWithTheirCaptions) {
    std::string alertCaption;
    std::string alertText;
    bool answer = true;
    std::thread driver([&] {
        HWND box = waitForWindow("Alert", "#32770");
        if (!box) return;
        alertCaption = windowText(box);
        alertText = staticTextOf(box, "can't create the object");
        pressButton(box, IDOK);
        box = waitForWindow("Select an option", "#32770");
        if (!box) return;
        pressButton(box, IDNO);
    });
    kit::MSGALERT("can't create the object");
    answer = kit::MSGYESNO("want to end ?");
    driver.join();
    EXPECT_EQ(alertCaption, "Alert");
    EXPECT_EQ(alertText, "can't create the object");
    EXPECT_FALSE(answer);
}

}  // namespace
