#include <windows.h>
#include <ole2.h>

#include "runtime/automation.h"

#include <string>

#include "runtime/runtime_error.h"

namespace runtime {

namespace {

[[noreturn]] void raiseCreateError(const std::string& name, int subCode, HRESULT result) {
    RuntimeError error;
    error.severity = Severity::Error;
    error.subsystem = kOleSubsystem;
    error.genCode = kGenericCreateError;
    error.description = kCreateErrorDescription;
    error.subCode = subCode;
    error.osCode = static_cast<int>(result);
    error.operation = "CREATEOBJECT";
    error.arguments.emplace_back(name);
    raise(error);
}

}  // namespace

AutomationObject CREATEOBJECT(const std::string& name) {
    ensureOleInitialized();

    // Length -1: the name ends at its first zero character, so the blanks
    // after the zero of a ProgID field never become part of it.
    const int length = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, name.c_str(), -1, nullptr, 0);
    std::wstring wideName(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
    if (length <= 0 || MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, name.c_str(), -1, wideName.data(), length) != length)
        raiseCreateError(name, kNameConversionSubCode, HRESULT_FROM_WIN32(GetLastError()));

    CLSID classId{};
    const HRESULT found = wideName[0] == L'{' ? CLSIDFromString(wideName.c_str(), &classId)
                                              : CLSIDFromProgID(wideName.c_str(), &classId);
    if (found != S_OK) raiseCreateError(name, kClassNotFoundSubCode, found);

    ComPtr<IDispatch> dispatch;
    const HRESULT created = CoCreateInstance(classId, nullptr, CLSCTX_SERVER, IID_IDispatch,
                                             reinterpret_cast<void**>(dispatch.put()));
    if (created != S_OK) raiseCreateError(name, kCreateInstanceSubCode, created);
    // A class that answers success without an object has created nothing.
    if (!dispatch) raiseCreateError(name, kCreateInstanceSubCode, E_NOINTERFACE);

    return AutomationObject(std::move(dispatch));
}

}  // namespace runtime
