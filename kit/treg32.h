// The kit's registry key object: opens an existing key and reads values.
#pragma once

#include <string>

#include <windows.h>

#include "kit/registry.h"

namespace kit {

class TREG32 {
public:
    // Opens root\path, never creating it: first with KEY_ALL_ACCESS (and
    // KEY_WOW64_64KEY when the process runs under WOW64, asked anew for each
    // object), then, if that fails, with KEY_READ in the process's own view.
    static TREG32 New(HKEY root, const std::string& path);

    // The named value (the empty name: the default value) as a text: the
    // bytes read into a 1024-byte area, as many as the read reports, every
    // zero byte removed; the empty text on any failure.
    std::string Get(const std::string& valueName);

    // Closes the key if it is open.
    void Close();

    LONG nError = 0;  // code of the last registry call

    // Seam for tests: replaces the WOW64 question (nullptr restores IsWow64Process).
    using Wow64Probe = bool (*)();
    static void setWow64Probe(Wow64Probe probe);

    // Seam for tests: replaces the call that opens the key (nullptr restores
    // RegOpenKeyExA), so that a test sees the access masks tried.
    using OpenKeyFunction = LONG(WINAPI*)(HKEY root, LPCSTR path, DWORD options, REGSAM access, PHKEY result);
    static void setOpenKeyFunction(OpenKeyFunction open);

private:
    RegistryKey key_;
};

}  // namespace kit
