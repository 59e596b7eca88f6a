/*
 * TREG32 opens one registry key and reads string values from it, recording each call's result in
 * nError. New first tries full access, in the 64-bit view when running under WOW64, and falls back
 * to read access. Get copies the bytes of a value into a string. Tests can replace the WOW64 check
 * and the key-opening function through setWow64Probe and setOpenKeyFunction. These are stored at
 * namespace scope and used by every later call to New.
 */
#include "kit/treg32.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace kit {

namespace {

constexpr DWORD dataAreaSize = 1024;

TREG32::Wow64Probe wow64Probe = nullptr;
TREG32::OpenKeyFunction openKeyFunction = nullptr;

// Whether this process is a 32-bit one on 64-bit Windows. Systems without
// IsWow64Process have no WOW64.
bool isWow64Process() {
    using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, PBOOL);
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    if (!kernel) return false;
    const FARPROC address = GetProcAddress(kernel, "IsWow64Process");
    if (!address) return false;
    const auto isWow64 = reinterpret_cast<IsWow64ProcessFunction>(reinterpret_cast<void (*)()>(address));
    BOOL wow64 = FALSE;
    // True only when the call succeeds and also reports WOW64; a failed call counts as not WOW64.
    return isWow64(GetCurrentProcess(), &wow64) && wow64;
}

bool runsUnderWow64() { return wow64Probe ? wow64Probe() : isWow64Process(); }

LONG openKey(HKEY root, const std::string& path, REGSAM access, RegistryKey& key) {
    HKEY opened = nullptr;
    const auto open = openKeyFunction ? openKeyFunction : &RegOpenKeyExA;
    const LONG result = open(root, path.c_str(), 0, access, &opened);
    key.reset(result == ERROR_SUCCESS ? opened : nullptr);
    return result;
}

}  // namespace

void TREG32::setWow64Probe(Wow64Probe probe) { wow64Probe = probe; }

void TREG32::setOpenKeyFunction(OpenKeyFunction open) { openKeyFunction = open; }

TREG32 TREG32::New(HKEY root, const std::string& path) {
    TREG32 object;
    // The first attempt asks for full access, in the 64-bit view under WOW64. If that is refused,
    // the retry asks only for KEY_READ, without the WOW64 flag, so nError holds the retry's
    // result.
    const REGSAM firstAccess = KEY_ALL_ACCESS | (runsUnderWow64() ? KEY_WOW64_64KEY : 0);
    object.nError = openKey(root, path, firstAccess, object.key_);
    if (object.nError != ERROR_SUCCESS) object.nError = openKey(root, path, KEY_READ, object.key_);
    return object;
}

std::string TREG32::Get(const std::string& valueName) {
    // Without an open key, Get returns empty text and leaves nError as it was.
    if (!key_) return {};
    std::array<char, dataAreaSize> area{};
    DWORD size = dataAreaSize;
    nError = RegQueryValueExA(key_.get(), valueName.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(area.data()),
                              &size);
    if (nError != ERROR_SUCCESS) return {};
    std::string text;
    // std::min keeps the copy inside the area even if the reported size exceeds it.
    const auto read = area.begin() + std::min(size, dataAreaSize);
    // Every zero byte is dropped, including the terminator, so a multi-string value comes back
    // with its parts joined and no separators.
    std::copy_if(area.begin(), read, std::back_inserter(text), [](char c) { return c != '\0'; });
    return text;
}

void TREG32::Close() { key_.reset(); }

}  // namespace kit
