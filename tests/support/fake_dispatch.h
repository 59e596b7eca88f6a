// An IDispatch whose answers a test chooses and whose calls it can count.
#pragma once

#include <oaidl.h>

namespace testsupport {

class FakeDispatch : public IDispatch {
public:
    // What GetTypeInfoCount answers.
    HRESULT countResult = S_OK;
    UINT countWritten = 1;
    // What GetTypeInfo answers; the type information handed out gets an AddRef.
    HRESULT typeInfoResult = E_NOTIMPL;
    ITypeInfo* typeInfo = nullptr;

    int getTypeInfoCountCalls = 0;
    int getTypeInfoCalls = 0;
    ULONG references = 1;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        ++getTypeInfoCountCalls;
        *count = countWritten;
        return countResult;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** out) override {
        ++getTypeInfoCalls;
        *out = nullptr;
        if (typeInfoResult == S_OK || typeInfoResult == S_FALSE) {
            if (typeInfo) typeInfo->AddRef();
            *out = typeInfo;
        }
        return typeInfoResult;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }
};

}  // namespace testsupport
