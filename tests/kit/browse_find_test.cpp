// Typing on a browse window's list: the list view gathers the typed
// characters and the window names the row they begin.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <string>
#include <vector>

#include "kit/browse.h"
#include "tests/kit/driver.h"

namespace {

using runtime::Value;
using namespace kittest;

// Longer than a list view waits for the next key of one prefix.
constexpr auto kTypingPause = 1200ms;

std::string progIdField(const std::string& progId) {
    std::string field = progId;
    field.push_back('\0');
    field.resize(40, ' ');
    return field;
}

runtime::ArrayRef classLikeRows() {
    const std::vector<std::string> progIds = {"Access.Application",
                                              "Beta.Mixed",
                                              "beta2",
                                              progIdField("Scripting.Dictionary"),
                                              "Scripting.FileSystemObject",
                                              "Scripting.Dictionary Sub",
                                              "gamma",
                                              "Zeta",
                                              "StdFont",
                                              "StdPicture"};
    runtime::ArrayRef rows = runtime::makeArray();
    for (const std::string& progId : progIds) {
        runtime::ArrayRef row = runtime::makeArray();
        *row = {Value(progId), Value("gamma.dll")};  // only the first column is searched
        rows->push_back(Value(row));
    }
    return rows;
}

// What the list view asks when the typed text holds a blank (typing under
// Wine leaves blanks out of the text): the row, -1 for none.
int findTyped(HWND list, const wchar_t* text) {
    LVFINDINFOW find{};
    find.flags = LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP;
    find.psz = text;
    const LPARAM asked = reinterpret_cast<LPARAM>(&find);
    return static_cast<int>(SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), asked));
}

TEST(BrowseFind, TypedTextMakesCurrentTheNextRowThatBeginsWithIt) {
    struct Case {
        const char* name;
        int clicked;
        std::vector<std::string> typed;  // one prefix each, with a pause between
        int current;
    };
    const Case cases[] = {
        {"a later row, though an earlier one begins the same", 4, {"scripting.d"}, 5},
        {"lower-case typing, mixed-case row", 0, {"beta.m"}, 1},
        {"upper-case typing, lower-case row", 1, {"BETA2"}, 2},
        {"on past the end to the top", 6, {"acc"}, 0},
        {"no row: the current row stays", 1, {"qu"}, 1},
        {"a longer prefix no row has: the row found so far stays", 0, {"scripting.x"}, 3},
        {"the ProgID up to its zero character", 0, {"scripting.dictionary"}, 3},
        {"after the pause a new prefix", 0, {"b", "g"}, 6},
        {"one letter the current row begins: the next row it begins", 8, {"s"}, 9},
        {"the same letter again: on round the end", 9, {"s"}, 3},
    };
    const runtime::ArrayRef rows = classLikeRows();
    std::atomic<std::size_t> chosen{0};
    std::string chosenProgId;
    kit::XBrowseArguments arguments{.rows = rows, .title = "Typing", .select = [&](kit::Browse& browse, int) {
                                        chosenProgId = browse.aCols[0].Value().text();
                                        chosen = browse.currentRow();
                                    }};
    browseWithDriver(arguments, [&] {
        const HWND window = waitForWindow("Typing");
        ASSERT_TRUE(window);
        const HWND list = listOf(window);
        for (const Case& c : cases) {
            clickRow(list, c.clicked);
            ASSERT_TRUE(waitUntil([&] { return selectedRow(list) == c.clicked; })) << c.name;
            for (const std::string& prefix : c.typed) {
                Sleep(static_cast<DWORD>(kTypingPause.count()));
                typeText(list, prefix);
            }
            EXPECT_EQ(selectedRow(list), c.current) << c.name;
        }

        // A blank typed after the ProgID is past the shown ProgID: the
        // blanks that fill the field do not match it.
        clickRow(list, 0);
        ASSERT_TRUE(waitUntil([&] { return selectedRow(list) == 0; }));
        EXPECT_EQ(findTyped(list, L"scripting.dictionary "), 5);
        EXPECT_EQ(findTyped(list, L"nothing"), -1);

        // Enter chooses the row that typing made current, and only Enter does.
        Sleep(static_cast<DWORD>(kTypingPause.count()));
        typeText(list, "zet");
        EXPECT_EQ(chosen, 0u);
        pressKey(list, VK_RETURN);
        EXPECT_TRUE(waitUntilGone(window));
    });
    EXPECT_EQ(chosen, 8u);
    EXPECT_EQ(chosenProgId, "Zeta");
}

}  // namespace
