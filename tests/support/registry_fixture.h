// Keys that a test writes under HKEY_CLASSES_ROOT of the test prefix and
// removes again when the fixture goes, in the process's own registry view or
// in a chosen one (a 32-bit process under WOW64 sees CLSID through its own).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>

#include "runtime/owner.h"

namespace testsupport {

class ClassRootFixture {
public:
    // `view`: KEY_WOW64_64KEY or KEY_WOW64_32KEY for that view, 0 for the process's own.
    explicit ClassRootFixture(REGSAM view = 0) : view_(view) {}
    ClassRootFixture(const ClassRootFixture&) = delete;
    ClassRootFixture& operator=(const ClassRootFixture&) = delete;
    ~ClassRootFixture() {
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) removeTree(*it);
    }

    // Creates HKEY_CLASSES_ROOT\path (and its parents). The fixture removes
    // the tree it belongs to: CLSID\<class id> for a path under CLSID, the
    // first key of the path otherwise.
    void createKey(const std::string& path) { open(path); }

    // Sets the value `name` ("" is the default value) of HKEY_CLASSES_ROOT\path
    // to exactly these bytes with this type.
    void setBytes(const std::string& path, const std::string& name, DWORD type, const std::string& bytes) {
        const Key key = open(path);
        RegSetValueExA(key.get(), name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                       static_cast<DWORD>(bytes.size()));
    }

    // A text value stored the usual way, with its terminating zero.
    void setText(const std::string& path, const std::string& name, const std::string& text, DWORD type = REG_SZ) {
        setBytes(path, name, type, std::string(text.c_str(), text.size() + 1));
    }

private:
    static void closeKey(HKEY key) { RegCloseKey(key); }
    using Key = runtime::UniqueHandle<HKEY, &closeKey>;

    Key open(const std::string& path) {
        Key key;
        RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view_, nullptr, key.put(),
                        nullptr);
        const std::string classes = "CLSID\\";
        const std::size_t rootEnd = path.find('\\', path.rfind(classes, 0) == 0 ? classes.size() : 0);
        const std::string root = path.substr(0, rootEnd);
        if (std::find(created_.begin(), created_.end(), root) == created_.end()) created_.push_back(root);
        return key;
    }

    // The key's contents through a handle of the view, then the key itself.
    void removeTree(const std::string& path) const {
        Key key;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_ALL_ACCESS | view_, key.put()) != ERROR_SUCCESS)
            return;
        RegDeleteTreeA(key.get(), nullptr);
        key.reset();
        RegDeleteKeyExA(HKEY_CLASSES_ROOT, path.c_str(), view_, 0);
    }

    REGSAM view_ = 0;
    std::vector<std::string> created_;
};

}  // namespace testsupport
