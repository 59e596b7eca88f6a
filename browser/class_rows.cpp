#include "browser/class_rows.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "browser/class_browser.h"
#include "kit/registry.h"
#include "runtime/sort.h"
#include "runtime/text.h"

namespace browser {

namespace {

// The ProgID as a zero-terminated reader sees it: the answer up to its zero
// character, or the whole answer when it holds none.
std::string_view bareProgId(const std::string& answer) {
    return std::string_view(answer).substr(0, answer.find('\0'));
}

runtime::ArrayRef makeRow(const std::string& progIdAnswer, const std::string& classId) {
    const runtime::ArrayRef row = runtime::makeArray();
    runtime::AADD(row, runtime::PADR(progIdAnswer, progIdFieldWidth));
    runtime::AADD(row, runtime::PADR(SERVERNAME(classId), serverFieldWidth));
    return row;
}

bool progIdFieldLess(const runtime::Value& a, const runtime::Value& b) {
    const std::string& left = a.array()->at(0).text();
    const std::string& right = b.array()->at(0).text();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

}  // namespace

runtime::ArrayRef readClassRows() {
    const runtime::ArrayRef rows = runtime::makeArray();
    kit::RegistryKey classes;
    if (kit::REGOPENKEY(HKEY_CLASSES_ROOT, "CLSID", classes) != ERROR_SUCCESS) return rows;
    std::string classId;
    for (DWORD index = 0; kit::REGENUMKEY(classes.get(), index, classId) == ERROR_SUCCESS; ++index) {
        kit::RegistryKey classKey;
        if (kit::REGOPENKEY(HKEY_CLASSES_ROOT, "CLSID\\" + classId, classKey) != ERROR_SUCCESS) continue;
        std::string progIdAnswer;
        // Only a successful query gives a row: after any other failure the
        // answer holds nothing to show.
        const LONG result = kit::REGQUERYVALUE(classKey.get(), "ProgID", progIdAnswer);
        if (result == ERROR_SUCCESS && !runtime::EMPTY(runtime::Value(bareProgId(progIdAnswer)))) {
            runtime::AADD(rows, makeRow(progIdAnswer, classId));
        }
        kit::REGCLOSEKEY(classKey);
    }
    kit::REGCLOSEKEY(classes);
    return rows;
}

void sortClassRows(const runtime::ArrayRef& rows) {
    runtime::ASORT(rows, std::nullopt, std::nullopt, progIdFieldLess);
}

}  // namespace browser
