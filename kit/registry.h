// The kit's registry operations over the ANSI Win32 calls. Read only.
#pragma once

#include <string>

#include <windows.h>

#include "runtime/owner.h"

namespace kit {

inline void closeRegistryKey(HKEY key) { RegCloseKey(key); }
using RegistryKey = runtime::UniqueHandle<HKEY, &closeRegistryKey>;

// RegOpenKeyA; on success `key` owns the opened key, after a failure it is
// empty. Returns the Win32 code.
LONG REGOPENKEY(HKEY root, const std::string& path, RegistryKey& key);

// RegEnumKeyA with a 256-character name buffer; on success writes the name
// of the subkey at `index`, after a failure the empty text.
// ERROR_NO_MORE_ITEMS past the last subkey.
LONG REGENUMKEY(HKEY key, DWORD index, std::string& name);

// RegQueryValueA with a 1024-byte data area; on success writes as many bytes
// as the call reports (the default value of `subkey` with its terminating
// zero, when it was stored with one), never more than the area holds.
// ERROR_FILE_NOT_FOUND when the subkey does not exist; after any failure
// `value` is left empty.
LONG REGQUERYVALUE(HKEY key, const std::string& subkey, std::string& value);

// RegCloseKey through the owner; the result is not used.
void REGCLOSEKEY(RegistryKey& key);

}  // namespace kit
