// The list window's set-up hook, on its own for the tests that show it.
#pragma once

#include "kit/browse.h"

namespace browser {

// Heads the class list's columns "ProgID" and "Server filename" and asks for
// the whole-row highlight. An empty class list has a single column: the hook
// names it and stops there.
void nameClassListColumns(kit::Browse& browse);

}  // namespace browser
