// The tool bar above a browse: its buttons, their groups and tool tips.
#pragma once

#include <windows.h>

namespace kit {

enum BrowseCommand : int {
    kCommandTop = 101,
    kCommandMoveUp,
    kCommandMoveDown,
    kCommandBottom,
    kCommandAdd,
    kCommandEdit,
    kCommandDelete,
    kCommandPrint,
    kCommandExcel,
    kCommandSelect,
};

// Creates the tool bar as a child of `parent`: "Top", "Move Up", "Move Down",
// "Bottom" | "Add", "Edit", "Delete" | "Print", "Excel" | "Select" (the last
// group only `withSelect`), each with a tool tip.
HWND createBrowseToolbar(HWND parent, int controlId, bool withSelect);

// The tool tip of a button; nullptr for any other id.
const char* browseToolTip(int command);

}  // namespace kit
