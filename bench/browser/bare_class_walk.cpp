/*
 * Makes the registry calls of a class walk and keeps nothing. It enumerates the subkeys of
 * HKEY_CLASSES_ROOT\CLSID and opens each one to query its ProgID. For each class whose ProgID is
 * not blank, it opens the InprocServer32 key and reads the default value into a buffer it then
 * drops. Handles are held in Key, whose deleter is RegCloseKey, and only the counts in WalkCount
 * leave bareClassWalk.
 */
#include <windows.h>

#include "bench/browser/bare_class_walk.h"

#include <cstdio>

#include "runtime/owner.h"

namespace bench {

namespace {

void closeKey(HKEY key) { RegCloseKey(key); }
using Key = runtime::UniqueHandle<HKEY, &closeKey>;

constexpr DWORD kNameSize = 256;
constexpr DWORD kAreaSize = 1024;

// Whether the answer, read as a zero-terminated text, holds anything but
// blanks, tabs, line feeds and carriage returns.
bool hasProgId(const char* answer, LONG size) {
    // Stops at the reported size or at the first zero, whichever comes first: with "  \0x" and
    // size 4 it checks two blanks, then ends with false.
    for (LONG i = 0; i < size && answer[i] != '\0'; ++i)
        if (answer[i] != ' ' && answer[i] != '\t' && answer[i] != '\n' && answer[i] != '\r') return true;
    return false;
}

void readServerName(const char* classId) {
    char path[kNameSize + 32];
    std::snprintf(path, sizeof path, "CLSID\\%s\\InprocServer32", classId);
    Key server;
    // KEY_READ is tried only when the full-access open fails; when neither opens, nothing is read.
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, KEY_ALL_ACCESS, server.put()) != ERROR_SUCCESS &&
        RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, KEY_READ, server.put()) != ERROR_SUCCESS)
        return;
    BYTE area[kAreaSize];
    DWORD size = kAreaSize;
    RegQueryValueExA(server.get(), "", nullptr, nullptr, area, &size);
}

}  // namespace

WalkCount bareClassWalk() {
    WalkCount count;
    Key classes;
    if (RegOpenKeyA(HKEY_CLASSES_ROOT, "CLSID", classes.put()) != ERROR_SUCCESS) return count;
    char classId[kNameSize];
    for (DWORD index = 0; RegEnumKeyA(classes.get(), index, classId, kNameSize) == ERROR_SUCCESS; ++index) {
        ++count.classIds;
        char path[kNameSize + 8];
        std::snprintf(path, sizeof path, "CLSID\\%s", classId);
        Key classKey;
        if (RegOpenKeyA(HKEY_CLASSES_ROOT, path, classKey.put()) != ERROR_SUCCESS) continue;
        char answer[kAreaSize];
        LONG size = kAreaSize;
        if (RegQueryValueA(classKey.get(), "ProgID", answer, &size) == ERROR_SUCCESS && hasProgId(answer, size)) {
            ++count.rows;
            readServerName(classId);
        }
    }
    return count;
}

}  // namespace bench
