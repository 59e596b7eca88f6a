/*
 * A single table lists the browse buttons in order, each with its command, its text and whether a
 * separator goes before it. createBrowseToolbar turns that table into a text-only tool bar,
 * leaving out Select unless asked. browseToolTip reads the same table, so a button's text and its
 * tip always match.
 */
#include "kit/browse_toolbar.h"

#include <commctrl.h>

#include <vector>

#include "kit/window_class.h"

namespace kit {

namespace {

struct ToolButton {
    int command;
    const char* tip;
    bool startsGroup;
};

// The order here is the order on the bar. startsGroup puts a separator before Add, Print and
// Select.
constexpr ToolButton kButtons[] = {
    {kCommandTop, "Top", false},       {kCommandMoveUp, "Move Up", false}, {kCommandMoveDown, "Move Down", false},
    {kCommandBottom, "Bottom", false}, {kCommandAdd, "Add", true},         {kCommandEdit, "Edit", false},
    {kCommandDelete, "Delete", false}, {kCommandPrint, "Print", true},     {kCommandExcel, "Excel", false},
    {kCommandSelect, "Select", true},
};

}  // namespace

const char* browseToolTip(int command) {
    for (const ToolButton& button : kButtons)
        if (button.command == command) return button.tip;
    return nullptr;
}

HWND createBrowseToolbar(HWND parent, int controlId, bool withSelect) {
    const HWND toolbar = CreateWindowExA(
        0, TOOLBARCLASSNAMEA, nullptr,
        WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TOOLTIPS | CCS_TOP | CCS_NODIVIDER, 0, 0, 0, 0,
        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), GetModuleHandleA(nullptr), nullptr);
    // A null return makes the browse window's WM_CREATE fail.
    if (!toolbar) return nullptr;

    SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(toolbar, WM_SETFONT, reinterpret_cast<WPARAM>(guiFont()), FALSE);
    // A zero bitmap size, together with I_IMAGENONE below, leaves no room for images, so each
    // button shows only its text.
    SendMessageA(toolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
    SendMessageA(toolbar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_MIXEDBUTTONS);

    std::vector<TBBUTTON> buttons;
    for (const ToolButton& button : kButtons) {
        // Skipping before the group check also drops Select's separator, so no separator is left
        // dangling at the end of the bar.
        if (button.command == kCommandSelect && !withSelect) continue;
        if (button.startsGroup) {
            TBBUTTON separator{};
            // For a separator, iBitmap gives its width in pixels.
            separator.iBitmap = 8;
            separator.fsStyle = BTNS_SEP;
            buttons.push_back(separator);
        }
        TBBUTTON entry{};
        entry.iBitmap = I_IMAGENONE;
        entry.idCommand = button.command;
        entry.fsState = TBSTATE_ENABLED;
        entry.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
        // iString holds the text's address rather than an index into the tool bar's string list.
        entry.iString = reinterpret_cast<INT_PTR>(button.tip);
        buttons.push_back(entry);
    }
    SendMessageA(toolbar, TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    SendMessageA(toolbar, TB_AUTOSIZE, 0, 0);
    return toolbar;
}

}  // namespace kit
