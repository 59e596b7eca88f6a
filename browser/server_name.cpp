/*
 * Reads the default value of a class id's InprocServer32 key under HKEY_CLASSES_ROOT\CLSID and
 * closes the key before returning it.
 */
#include "browser/class_browser.h"

#include "kit/treg32.h"

namespace browser {

std::string SERVERNAME(const std::string& classId) {
    kit::TREG32 key = kit::TREG32::New(HKEY_CLASSES_ROOT, "CLSID\\" + classId + "\\InprocServer32");
    std::string name = key.Get("");
    key.Close();
    return name;
}

}  // namespace browser
