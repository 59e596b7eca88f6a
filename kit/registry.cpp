#include "kit/registry.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kit {

namespace {

constexpr DWORD nameBufferSize = 256;
constexpr LONG dataAreaSize = 1024;

}  // namespace

LONG REGOPENKEY(HKEY root, const std::string& path, RegistryKey& key) {
    HKEY opened = nullptr;
    const LONG result = RegOpenKeyA(root, path.c_str(), &opened);
    key.reset(result == ERROR_SUCCESS ? opened : nullptr);
    return result;
}

LONG REGENUMKEY(HKEY key, DWORD index, std::string& name) {
    std::array<char, nameBufferSize> buffer{};
    const LONG result = RegEnumKeyA(key, index, buffer.data(), nameBufferSize);
    if (result == ERROR_SUCCESS) {
        name.assign(buffer.data(), strnlen(buffer.data(), buffer.size()));
    } else {
        name.clear();
    }
    return result;
}

LONG REGQUERYVALUE(HKEY key, const std::string& subkey, std::string& value) {
    std::array<char, dataAreaSize> area{};
    LONG size = dataAreaSize;
    const LONG result = RegQueryValueA(key, subkey.c_str(), area.data(), &size);
    if (result == ERROR_SUCCESS) {
        // The reported size counts the terminating zero when the value has
        // one; a value stored without it is taken as far as it goes, and
        // never past the area.
        value.assign(area.data(), static_cast<std::size_t>(std::clamp<LONG>(size, 0, dataAreaSize)));
    } else {
        value.clear();
    }
    return result;
}

void REGCLOSEKEY(RegistryKey& key) { key.reset(); }

}  // namespace kit
