// The class list: one row per registered class with a ProgID.
#pragma once

#include <cstddef>

#include "runtime/value.h"

namespace browser {

// Field widths of a class row.
inline constexpr std::size_t progIdFieldWidth = 40;
inline constexpr std::size_t serverFieldWidth = 85;

// Walks HKEY_CLASSES_ROOT\CLSID in enumeration order: each class whose
// ProgID query succeeds with a ProgID that is not blank gives a row of two
// texts, the query's answer (the ProgID and its zero character) padded or
// cut to 40 characters, and SERVERNAME of the class id padded or cut to 85.
// Classes that give no row are left out silently; every key opened is closed.
runtime::ArrayRef readClassRows();

// Sorts the rows in place, stably, by their ProgID fields compared byte by
// byte as unsigned values.
void sortClassRows(const runtime::ArrayRef& rows);

}  // namespace browser
