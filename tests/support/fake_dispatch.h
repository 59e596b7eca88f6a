// An IDispatch whose answers a test chooses and whose calls it can count.
#pragma once

#include <oaidl.h>

#include <utility>
#include <vector>

#include "tests/support/hand_out.h"

namespace testsupport {

class FakeDispatch : public IDispatch {
public:
    // What GetTypeInfoCount answers.
    HRESULT countResult = S_OK;
    UINT countWritten = 1;
    // What GetTypeInfo answers; the type information handed out gets an
    // AddRef. With HandOut::Garbage it leaves `garbage` instead, unreferenced.
    HRESULT typeInfoResult = E_NOTIMPL;
    HandOut typeInfoOut = HandOut::AsTheCodeSays;
    ITypeInfo* typeInfo = nullptr;
    ITypeInfo* garbage = nullptr;

    int getTypeInfoCountCalls = 0;
    int getTypeInfoCalls = 0;
    // The index and locale of each GetTypeInfo call.
    std::vector<std::pair<UINT, LCID>> typeInfoAsked;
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
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** out) override {
        ++getTypeInfoCalls;
        typeInfoAsked.emplace_back(index, locale);
        *out = nullptr;
        if (typeInfoOut == HandOut::Garbage) {
            *out = garbage;
        } else if (typeInfoOut == HandOut::AsTheCodeSays && SUCCEEDED(typeInfoResult)) {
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
