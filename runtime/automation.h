// Automation objects: COM objects created by ProgID as IDispatch.
#pragma once

#include <string>

#include <windows.h>
#include <oaidl.h>

#include "runtime/owner.h"
#include "runtime/value.h"

namespace runtime {

// Holds the one reference to a created object's IDispatch and releases it
// exactly once, when the automation object goes.
class AutomationObject {
public:
    explicit AutomationObject(ComPtr<IDispatch> dispatch) : dispatch_(std::move(dispatch)) {}
    AutomationObject(AutomationObject&&) noexcept = default;
    AutomationObject& operator=(AutomationObject&&) noexcept = default;

    // The dispatch handle, borrowed: it stays valid while this object lives.
    DispatchHandle hObj() const { return DispatchHandle{dispatch_.get()}; }

private:
    ComPtr<IDispatch> dispatch_;
};

// Creates an object from a ProgID, or from a class identifier in text form
// when `name` starts with "{". The name is read up to its first zero
// character (a text without one is used whole). OLE is initialised for the
// thread first if it is not yet. Any failure raises a run-time error; a
// class that answers success without an object counts as one (E_NOINTERFACE).
AutomationObject CREATEOBJECT(const std::string& name);

// OLE for the GUI thread: initialised once, lazily, before the first
// creation; uninitialised at program end when that initialisation returned S_OK.
void ensureOleInitialized();
void uninitializeOle();

}  // namespace runtime
