// An ITypeInfo whose functions and variables a test describes, that fails or
// answers another code at a chosen call and index, and that counts what it
// hands out and what comes back. With recordEvents it also logs every call in
// order ("GetFuncDesc 2", "GetDocumentation f2", "ReleaseFuncDesc 2", ...),
// and a NameStringSpy adds "SysFreeString f2" for its name strings.
//
// Function i is functions[i % functions.size()], so a handful of functions
// can stand for a count of 65,535; likewise for variables. The member id of
// function i is kFunctionIds + i, of variable i kVariableIds + i: a name is
// found only when the member id of the description is asked for.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "tests/support/hand_out.h"

namespace testsupport {

struct FakeParameter {
    USHORT flags = PARAMFLAG_NONE;
    VARTYPE type = VT_I4;
};

struct FakeFunction {
    std::optional<std::wstring> name;  // nullopt: the name string handed out is null
    CALLCONV callconv = CC_STDCALL;
    FUNCKIND funckind = FUNC_DISPATCH;
    INVOKEKIND invkind = INVOKE_FUNC;
    VARTYPE returnType = VT_VOID;
    std::vector<FakeParameter> parameters;
    // cParams when it should not be parameters.size() (a negative count).
    std::optional<SHORT> parameterCount;
};

struct FakeVariable {
    std::optional<std::wstring> name;
};

// A call that answers `result` (instead of S_OK) for index `index`, leaving
// `out` in its out-parameter. As the code says: with a success code such as
// S_FALSE the thing asked for is still handed out, as a careless object
// might; with a failure code nothing is. Null or garbage break COM's rules.
struct FakeFailure {
    HRESULT result = S_OK;
    UINT index = 0;
    HandOut out = HandOut::AsTheCodeSays;
    bool appliesTo(UINT i) const { return (result != S_OK || out != HandOut::AsTheCodeSays) && i == index; }
    // What a call for index `i` answers, and whether it hands out the real thing.
    HRESULT resultFor(UINT i) const { return appliesTo(i) ? result : S_OK; }
    HandOut outFor(UINT i) const { return appliesTo(i) ? out : HandOut::AsTheCodeSays; }
};

class FakeTypeInfo : public ITypeInfo {
public:
    static constexpr MEMBERID kFunctionIds = 0x10000;
    static constexpr MEMBERID kVariableIds = 0x20000;

    std::vector<FakeFunction> functions;
    std::vector<FakeVariable> variables;
    // cFuncs / cVars when they should not be the sizes of the lists above.
    std::optional<WORD> functionCount;
    std::optional<WORD> variableCount;

    HRESULT typeAttrResult = S_OK;
    HandOut typeAttrOut = HandOut::AsTheCodeSays;
    FakeFailure funcDescFailure;
    FakeFailure varDescFailure;
    // Index of the description whose name fails.
    FakeFailure functionNameFailure;
    FakeFailure variableNameFailure;

    bool recordEvents = true;
    std::vector<std::string> events;

    // Counts of what was handed out and what came back.
    ULONG references = 1;  // the test's own
    int typeAttrsOut = 0, typeAttrsBack = 0;
    int funcDescsOut = 0, funcDescsBack = 0;
    int varDescsOut = 0, varDescsBack = 0;
    int namesOut = 0, namesBack = 0;  // names back are counted by a NameStringSpy
    // Releases of something not handed out (or given back twice), garbage
    // given back, and GetDocumentation calls that asked for more than the name.
    int mistakes = 0;

    FakeTypeInfo() = default;
    FakeTypeInfo(const FakeTypeInfo&) = delete;
    FakeTypeInfo& operator=(const FakeTypeInfo&) = delete;
    virtual ~FakeTypeInfo() {
        const auto names = std::move(outstandingNames_);
        outstandingNames_.clear();
        for (const auto& entry : names) SysFreeString(entry.first);
    }

    // True when everything handed out has come back (name strings only
    // count while a NameStringSpy watches).
    bool allGivenBack() const {
        return references == 1 && typeAttrsOut == typeAttrsBack && funcDescsOut == funcDescsBack &&
               varDescsOut == varDescsBack && namesOut == namesBack && mistakes == 0;
    }

    // The name string that a failing GetDocumentation leaves with HandOut::Garbage.
    static BSTR garbageName() { return garbageBlock<OLECHAR>(); }

    // Called by NameStringSpy for every string freed: true if it was one of ours.
    bool takeBackName(BSTR name) {
        const auto found = outstandingNames_.find(name);
        if (found == outstandingNames_.end()) return false;
        ++namesBack;
        log("SysFreeString " + found->second);
        outstandingNames_.erase(found);
        return true;
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_ITypeInfo) {
            *out = static_cast<ITypeInfo*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        log("AddRef");
        return ++references;
    }
    ULONG STDMETHODCALLTYPE Release() override {
        log("Release");
        if (references == 0) {
            ++mistakes;
            return 0;
        }
        return --references;
    }

    void noteGarbageFreed() {
        log("SysFreeString garbage");
        ++mistakes;
    }

    // ITypeInfo: what the reader uses
    HRESULT STDMETHODCALLTYPE GetTypeAttr(TYPEATTR** out) override {
        log("GetTypeAttr");
        if (!handsOut(typeAttrResult, typeAttrOut, out)) return typeAttrResult;
        auto attributes = std::make_unique<TYPEATTR>();
        attributes->typekind = TKIND_DISPATCH;
        attributes->cFuncs = functionCount.value_or(static_cast<WORD>(functions.size()));
        attributes->cVars = variableCount.value_or(static_cast<WORD>(variables.size()));
        *out = attributes.get();
        typeAttrs_.emplace(*out, std::move(attributes));
        ++typeAttrsOut;
        return typeAttrResult;
    }
    void STDMETHODCALLTYPE ReleaseTypeAttr(TYPEATTR* attributes) override {
        log("ReleaseTypeAttr");
        if (typeAttrs_.erase(attributes) == 1)
            ++typeAttrsBack;
        else
            ++mistakes;
    }

    HRESULT STDMETHODCALLTYPE GetFuncDesc(UINT index, FUNCDESC** out) override {
        log("GetFuncDesc " + std::to_string(index));
        const HRESULT result = funcDescFailure.resultFor(index);
        if (!handsOut(result, funcDescFailure.outFor(index), out)) return result;
        if (functions.empty()) return TYPE_E_ELEMENTNOTFOUND;
        const FakeFunction& source = functions.at(index % functions.size());
        auto held = std::make_unique<HeldFunction>();
        held->index = index;
        for (const FakeParameter& parameter : source.parameters) {
            ELEMDESC element{};
            element.tdesc.vt = parameter.type;
            element.paramdesc.wParamFlags = parameter.flags;
            held->parameters.push_back(element);
        }
        FUNCDESC& description = held->description;
        description.memid = kFunctionIds + static_cast<MEMBERID>(index);
        description.funckind = source.funckind;
        description.invkind = source.invkind;
        description.callconv = source.callconv;
        description.cParams = source.parameterCount.value_or(static_cast<SHORT>(source.parameters.size()));
        description.lprgelemdescParam = held->parameters.empty() ? nullptr : held->parameters.data();
        description.elemdescFunc.tdesc.vt = source.returnType;
        *out = &description;
        funcDescs_.emplace(*out, std::move(held));
        ++funcDescsOut;
        return result;
    }
    void STDMETHODCALLTYPE ReleaseFuncDesc(FUNCDESC* description) override {
        const auto found = funcDescs_.find(description);
        if (found == funcDescs_.end()) {
            log("ReleaseFuncDesc ?");
            ++mistakes;
            return;
        }
        log("ReleaseFuncDesc " + std::to_string(found->second->index));
        funcDescs_.erase(found);
        ++funcDescsBack;
    }

    HRESULT STDMETHODCALLTYPE GetVarDesc(UINT index, VARDESC** out) override {
        log("GetVarDesc " + std::to_string(index));
        const HRESULT result = varDescFailure.resultFor(index);
        if (!handsOut(result, varDescFailure.outFor(index), out)) return result;
        auto held = std::make_unique<HeldVariable>();
        held->index = index;
        held->description.memid = kVariableIds + static_cast<MEMBERID>(index);
        held->description.varkind = VAR_DISPATCH;
        held->description.elemdescVar.tdesc.vt = VT_VARIANT;
        *out = &held->description;
        varDescs_.emplace(*out, std::move(held));
        ++varDescsOut;
        return result;
    }
    void STDMETHODCALLTYPE ReleaseVarDesc(VARDESC* description) override {
        const auto found = varDescs_.find(description);
        if (found == varDescs_.end()) {
            log("ReleaseVarDesc ?");
            ++mistakes;
            return;
        }
        log("ReleaseVarDesc " + std::to_string(found->second->index));
        varDescs_.erase(found);
        ++varDescsBack;
    }

    HRESULT STDMETHODCALLTYPE GetDocumentation(MEMBERID memid, BSTR* name, BSTR* docString, DWORD* helpContext,
                                               BSTR* helpFile) override {
        if (docString || helpContext || helpFile || !name) ++mistakes;
        if (name) *name = nullptr;
        const std::optional<Member> member = memberOf(memid);
        if (!member) {
            log("GetDocumentation ?");
            return TYPE_E_ELEMENTNOTFOUND;
        }
        std::string label(member->isFunction ? "f" : "v");
        label += std::to_string(member->index);
        log("GetDocumentation " + label);
        const FakeFailure& failure = member->isFunction ? functionNameFailure : variableNameFailure;
        const HRESULT result = failure.resultFor(member->index);
        if (!name || !handsOut(result, failure.outFor(member->index), name)) return result;
        const std::optional<std::wstring>& text =
            member->isFunction ? functions.at(member->index % functions.size()).name
                               : variables.at(member->index % variables.size()).name;
        if (text) {
            *name = SysAllocStringLen(text->data(), static_cast<UINT>(text->size()));
            outstandingNames_.emplace(*name, label);
            ++namesOut;
        }
        return result;
    }

    // ITypeInfo: the rest is never asked for
    HRESULT STDMETHODCALLTYPE GetTypeComp(ITypeComp**) override { return unexpected("GetTypeComp"); }
    HRESULT STDMETHODCALLTYPE GetNames(MEMBERID, BSTR*, UINT, UINT*) override { return unexpected("GetNames"); }
    HRESULT STDMETHODCALLTYPE GetRefTypeOfImplType(UINT, HREFTYPE*) override {
        return unexpected("GetRefTypeOfImplType");
    }
    HRESULT STDMETHODCALLTYPE GetImplTypeFlags(UINT, INT*) override { return unexpected("GetImplTypeFlags"); }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(LPOLESTR*, UINT, MEMBERID*) override {
        return unexpected("GetIDsOfNames");
    }
    HRESULT STDMETHODCALLTYPE Invoke(PVOID, MEMBERID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return unexpected("Invoke");
    }
    HRESULT STDMETHODCALLTYPE GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) override {
        return unexpected("GetDllEntry");
    }
    HRESULT STDMETHODCALLTYPE GetRefTypeInfo(HREFTYPE, ITypeInfo**) override { return unexpected("GetRefTypeInfo"); }
    HRESULT STDMETHODCALLTYPE AddressOfMember(MEMBERID, INVOKEKIND, PVOID*) override {
        return unexpected("AddressOfMember");
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID, PVOID*) override {
        return unexpected("CreateInstance");
    }
    HRESULT STDMETHODCALLTYPE GetMops(MEMBERID, BSTR*) override { return unexpected("GetMops"); }
    HRESULT STDMETHODCALLTYPE GetContainingTypeLib(ITypeLib**, UINT*) override {
        return unexpected("GetContainingTypeLib");
    }

private:
    struct HeldFunction {
        UINT index = 0;
        FUNCDESC description{};
        std::vector<ELEMDESC> parameters;
    };
    struct HeldVariable {
        UINT index = 0;
        VARDESC description{};
    };
    struct Member {
        bool isFunction;
        UINT index;
    };

    std::optional<Member> memberOf(MEMBERID memid) const {
        const auto within = [memid](MEMBERID base, std::size_t templates, std::optional<WORD> count) {
            const std::int64_t index = std::int64_t{memid} - base;
            return templates > 0 && index >= 0 && index < count.value_or(static_cast<WORD>(templates));
        };
        if (within(kFunctionIds, functions.size(), functionCount))
            return Member{true, static_cast<UINT>(memid - kFunctionIds)};
        if (within(kVariableIds, variables.size(), variableCount))
            return Member{false, static_cast<UINT>(memid - kVariableIds)};
        return std::nullopt;
    }

    // Leaves null or garbage in `out` when that is what the call hands out,
    // and says whether the real thing is to be made instead.
    template <class T>
    static bool handsOut(HRESULT result, HandOut how, T** out) {
        *out = how == HandOut::Garbage ? garbageBlock<T>() : nullptr;
        return how == HandOut::AsTheCodeSays && SUCCEEDED(result);
    }

    void log(std::string event) {
        if (recordEvents) events.push_back(std::move(event));
    }
    HRESULT unexpected(const char* call) {
        log(call);
        ++mistakes;
        return E_NOTIMPL;
    }

    std::unordered_map<const TYPEATTR*, std::unique_ptr<TYPEATTR>> typeAttrs_;
    std::unordered_map<const FUNCDESC*, std::unique_ptr<HeldFunction>> funcDescs_;
    std::unordered_map<const VARDESC*, std::unique_ptr<HeldVariable>> varDescs_;
    std::unordered_map<BSTR, std::string> outstandingNames_;
};

// For its lifetime, routes this executable's calls of SysFreeString through
// a spy that tells `watched` about each string freed, then frees it. It
// replaces the executable's import entry for oleaut32's SysFreeString, so it
// sees the calls of every statically linked library too. Spies nest: the
// innermost one watches, and the entry is put back when the outermost ends.
class NameStringSpy {
public:
    explicit NameStringSpy(FakeTypeInfo& watched) : previous_(watched_) {
        if (depth_++ == 0) {
            original_ = reinterpret_cast<FreeFunction>(
                reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"oleaut32.dll"), "SysFreeString")));
            slot_ = findImportSlot(reinterpret_cast<void*>(original_));
            if (slot_) write(reinterpret_cast<void*>(&spy));
        }
        watched_ = &watched;
    }
    ~NameStringSpy() {
        watched_ = previous_;
        if (--depth_ == 0 && slot_) {
            write(reinterpret_cast<void*>(original_));
            slot_ = nullptr;
        }
    }
    NameStringSpy(const NameStringSpy&) = delete;
    NameStringSpy& operator=(const NameStringSpy&) = delete;

    // False when the import entry was not found: nothing is watched then.
    bool watching() const { return slot_ != nullptr; }

private:
    using FreeFunction = void(WINAPI*)(BSTR);

    static void WINAPI spy(BSTR name) {
        if (name == FakeTypeInfo::garbageName()) {
            // Nobody's string: freeing it would corrupt the heap.
            if (watched_) watched_->noteGarbageFreed();
            return;
        }
        if (watched_) watched_->takeBackName(name);
        original_(name);
    }

    static void** findImportSlot(void* target) {
        auto* const base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
        const auto* const dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* const nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        if (imports.VirtualAddress == 0 || target == nullptr) return nullptr;
        for (auto* module = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
             module->Name != 0; ++module) {
            if (lstrcmpiA(reinterpret_cast<const char*>(base + module->Name), "oleaut32.dll") != 0) continue;
            for (auto* thunk = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk); thunk->u1.Function != 0;
                 ++thunk) {
                if (reinterpret_cast<void*>(thunk->u1.Function) == target)
                    return reinterpret_cast<void**>(&thunk->u1.Function);
            }
        }
        return nullptr;
    }

    static void write(void* function) {
        DWORD previous = 0;
        VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &previous);
        *slot_ = function;
        VirtualProtect(slot_, sizeof *slot_, previous, &previous);
    }

    static inline FakeTypeInfo* watched_ = nullptr;
    static inline FreeFunction original_ = nullptr;
    static inline void** slot_ = nullptr;
    static inline int depth_ = 0;
    FakeTypeInfo* previous_;
};

}  // namespace testsupport
