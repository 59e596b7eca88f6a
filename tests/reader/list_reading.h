// Calling the reader's list functions from tests and looking at their lists.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <windows.h>
#include <oaidl.h>

#include "runtime/value.h"

namespace readertest {

using ListReader = runtime::Value (*)(runtime::Arguments);

// The entries of a text list, nullopt where an entry holds no value.
using Entries = std::vector<std::optional<std::string>>;

inline Entries entriesOf(const runtime::Value& list) {
    Entries entries;
    EXPECT_TRUE(list.isArray());
    if (!list.isArray()) return entries;
    for (const runtime::Value& entry : *list.array()) {
        EXPECT_TRUE(entry.isNil() || entry.isText()) << runtime::describe(entry);
        entries.push_back(entry.isText() ? std::optional<std::string>(entry.text()) : std::nullopt);
    }
    return entries;
}

inline runtime::Value readList(ListReader read, IDispatch* dispatch) {
    const runtime::Value arguments[] = {runtime::DispatchHandle{dispatch}};
    return read(runtime::Arguments(arguments));
}

inline Entries readEntries(ListReader read, IDispatch* dispatch) { return entriesOf(readList(read, dispatch)); }

}  // namespace readertest
