/*
 * Wraps calls to automation objects by member name. Variant owns a single VARIANT and clears it on
 * destruction; its factories build the values passed as arguments. LateBound looks up a member's
 * DISPID, passes the arguments in reverse order through Invoke, and returns the result as a
 * Variant. getObject and callObject turn that result into another LateBound. Every failed lookup
 * or call is raised as a runtime error that names the member and carries the HRESULT.
 */
#include "kit/late_bound.h"

#include <algorithm>

#include "runtime/runtime_error.h"

namespace kit {

namespace {

// Converts in two passes: the first call measures the length in wide characters, the second fills
// the string. If the measuring call fails it returns 0, and the result is an empty string.
std::wstring wide(const std::string& ansi) {
    if (ansi.empty()) return {};
    const int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), text.data(), length);
    return text;
}

// The HRESULT goes into both subCode and osCode, and the member name becomes the operation, so the
// error dialog and the log show which call failed.
[[noreturn]] void raiseCallFailure(const std::string& member, HRESULT result) {
    runtime::RuntimeError error;
    error.subsystem = "KIT";
    error.description = "OLE automation call failed";
    error.subCode = static_cast<int>(result);
    error.osCode = static_cast<int>(result);
    error.operation = member;
    runtime::raise(error);
}

}  // namespace

Variant Variant::text(const std::string& ansi) {
    Variant result;
    const std::wstring characters = wide(ansi);
    result.value_.vt = VT_BSTR;
    result.value_.bstrVal = SysAllocStringLen(characters.data(), static_cast<UINT>(characters.size()));
    return result;
}

Variant Variant::number(double value) {
    Variant result;
    result.value_.vt = VT_R8;
    result.value_.dblVal = value;
    return result;
}

Variant Variant::integer(long value) {
    Variant result;
    result.value_.vt = VT_I4;
    result.value_.lVal = value;
    return result;
}

Variant Variant::logical(bool value) {
    Variant result;
    result.value_.vt = VT_BOOL;
    result.value_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return result;
}

// Adds a reference of its own, so that clearing the Variant releases only that reference and the
// caller's stays intact.
Variant Variant::dispatch(IDispatch* borrowed) {
    Variant result;
    result.value_.vt = VT_DISPATCH;
    result.value_.pdispVal = borrowed;
    if (borrowed) borrowed->AddRef();
    return result;
}

// No copy and no AddRef: the Variant takes ownership, and VariantClear on destruction destroys the
// array.
Variant Variant::array(SAFEARRAY* adopted) {
    Variant result;
    result.value_.vt = VT_ARRAY | VT_VARIANT;
    result.value_.parray = adopted;
    return result;
}

// The extra reference is the one dispatch_ holds for the LateBound's lifetime.
LateBound::LateBound(IDispatch* borrowed) : dispatch_(borrowed) {
    if (borrowed) borrowed->AddRef();
}

Variant LateBound::invoke(const std::string& member, WORD flags, std::vector<Variant>& arguments) const {
    if (!dispatch_) raiseCallFailure(member, E_POINTER);
    std::wstring name = wide(member);
    // GetIDsOfNames needs an array of writable name pointers; `name` keeps that storage alive
    // until after the call.
    LPOLESTR names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    HRESULT result = dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(result)) raiseCallFailure(member, result);

    // Invoke takes the arguments last to first.
    std::vector<VARIANTARG> reversed;
    // These are shallow bitwise copies. The Variants in `arguments` still own the values and free
    // them, so `reversed` must never be cleared. For example, arguments (a, b) become rgvarg {b,
    // a}.
    for (auto argument = arguments.rbegin(); argument != arguments.rend(); ++argument)
        reversed.push_back(*argument->get());
    DISPPARAMS parameters{};
    parameters.rgvarg = reversed.empty() ? nullptr : reversed.data();
    parameters.cArgs = static_cast<UINT>(reversed.size());
    DISPID namedPut = DISPID_PROPERTYPUT;
    // Automation requires the single value of a property put to be passed as a named argument with
    // the id DISPID_PROPERTYPUT.
    if (flags == DISPATCH_PROPERTYPUT) {
        parameters.rgdispidNamedArgs = &namedPut;
        parameters.cNamedArgs = 1;
    }
    Variant answer;
    EXCEPINFO exception{};
    UINT badArgument = 0;
    // A put asks for no result, so answer stays empty (VT_EMPTY).
    result = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters,
                               flags == DISPATCH_PROPERTYPUT ? nullptr : answer.get(), &exception, &badArgument);
    // Invoke may fill these strings on failure. They are freed on every path before the result is
    // checked; SysFreeString ignores null.
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    if (FAILED(result)) raiseCallFailure(member, result);
    return answer;
}

Variant LateBound::get(const std::string& member, std::vector<Variant> arguments) const {
    return invoke(member, DISPATCH_PROPERTYGET, arguments);
}

void LateBound::put(const std::string& member, Variant value) const {
    std::vector<Variant> arguments;
    arguments.push_back(std::move(value));
    invoke(member, DISPATCH_PROPERTYPUT, arguments);
}

Variant LateBound::call(const std::string& member, std::vector<Variant> arguments) const {
    // Combining the two flags lets the same call reach a member whether the object exposes it as a
    // method or as a property.
    return invoke(member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, arguments);
}

LateBound LateBound::objectFrom(const std::string& member, const Variant& result) {
    const VARIANT& value = *result.get();
    // pdispVal and punkVal share storage in the union, so this one null check covers both accepted
    // types.
    if ((value.vt != VT_DISPATCH && value.vt != VT_UNKNOWN) || !value.pdispVal) raiseCallFailure(member, E_NOINTERFACE);
    if (value.vt == VT_DISPATCH) return LateBound(value.pdispVal);
    runtime::ComPtr<IDispatch> dispatch;
    // A bare IUnknown is asked for IDispatch; a refusal is raised with QueryInterface's HRESULT.
    const HRESULT query = value.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.put()));
    if (FAILED(query)) raiseCallFailure(member, query);
    // The LateBound takes its own reference, so the one from QueryInterface can be released when
    // `dispatch` goes out of scope.
    return LateBound(dispatch.get());
}

LateBound LateBound::getObject(const std::string& member, std::vector<Variant> arguments) const {
    return objectFrom(member, get(member, std::move(arguments)));
}

LateBound LateBound::callObject(const std::string& member, std::vector<Variant> arguments) const {
    return objectFrom(member, call(member, std::move(arguments)));
}

}  // namespace kit
