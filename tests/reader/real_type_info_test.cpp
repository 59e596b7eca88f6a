// The list readers over real type information: types built with Wine's
// CreateTypeLib2, and a class that Wine registers.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>
#include <ole2.h>
#include <oaidl.h>

#include "reader/kind_names.h"
#include "reader/reader.h"
#include "reader/type_names.h"
#include "runtime/owner.h"
#include "tests/reader/list_reading.h"
#include "tests/support/com_session.h"

using readertest::Entries;
using runtime::ComPtr;

namespace {

// A parameter to add: its PARAMFLAG bits and its type.
struct RealParameter {
    USHORT flags;
    VARTYPE type;
};

// One function to add to a created type; functions sharing a memid are one property's get and put.
struct RealFunction {
    MEMBERID memid;
    const wchar_t* name;
    FUNCKIND funckind;
    INVOKEKIND invkind;
    VARTYPE returnType;
    std::vector<RealParameter> parameters;
};

// Types made in an in-memory type library; nothing is saved.
class TypeLibraryFixture : public testing::Test {
protected:
    // The library is created in memory for the pointer width of this build; its file name is only
    // a label.
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(ole_.result()));
        const SYSKIND system = sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32;
        ASSERT_EQ(CreateTypeLib2(system, const_cast<LPOLESTR>(L"reader_test.tlb"), library_.put()), S_OK);
    }

    // A laid-out type of the given kind with these functions, behind a
    // standard dispatch object whose GetTypeInfo hands it out.
    ComPtr<IDispatch> dispatchOver(const wchar_t* typeName, TYPEKIND kind, const std::vector<RealFunction>& functions,
                                   const std::vector<const wchar_t*>& variables = {}) {
        ComPtr<ICreateTypeInfo> creator;
        EXPECT_EQ(library_->CreateTypeInfo(const_cast<LPOLESTR>(typeName), kind, creator.put()), S_OK);
        // If creating the type failed, the expectation above records it and an empty pointer goes
        // back, which the tests assert against before use.
        if (!creator) return {};
        // Only dispinterfaces inherit IDispatch here, so only they start with its seven functions.
        if (kind == TKIND_DISPATCH) inheritIDispatch(creator.get());
        for (UINT i = 0; i < functions.size(); ++i) addFunction(creator.get(), i, functions[i]);
        for (UINT i = 0; i < variables.size(); ++i) addVariable(creator.get(), i, variables[i]);
        // LayOut completes the type; it comes after every member is added and before the type is
        // read.
        EXPECT_EQ(creator->LayOut(), S_OK);

        ComPtr<ITypeInfo> type;
        EXPECT_EQ(creator->QueryInterface(IID_ITypeInfo, reinterpret_cast<void**>(type.put())), S_OK);
        ComPtr<IUnknown> standard;
        // The standard dispatch object answers GetTypeInfo with this type, which is the path the
        // readers take.
        EXPECT_EQ(CreateStdDispatch(nullptr, &object_, type.get(), standard.put()), S_OK);
        ComPtr<IDispatch> dispatch;
        // A failed query leaves dispatch empty, which the callers assert against.
        if (standard) standard->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.put()));
        return dispatch;
    }

private:
    // A dispinterface as MIDL makes it: IDispatch's seven functions come first.
    void inheritIDispatch(ICreateTypeInfo* creator) {
        ComPtr<ITypeLib> stdole;
        // stdole2.tlb holds IDispatch's own type, which becomes the created type's first
        // implemented type.
        ASSERT_EQ(LoadTypeLib(L"stdole2.tlb", stdole.put()), S_OK);
        ComPtr<ITypeInfo> base;
        ASSERT_EQ(stdole->GetTypeInfoOfGuid(IID_IDispatch, base.put()), S_OK);
        HREFTYPE reference = 0;
        // AddRefTypeInfo turns the base type into a reference usable inside this library, and
        // AddImplType with index 0 makes it the base.
        ASSERT_EQ(creator->AddRefTypeInfo(base.get(), &reference), S_OK);
        ASSERT_EQ(creator->AddImplType(0, reference), S_OK);
    }

    static void addFunction(ICreateTypeInfo* creator, UINT index, const RealFunction& function) {
        // Every VT_PTR parameter points to this one VT_I4 description; being static, its address
        // stays valid after the call.
        static TYPEDESC pointedTo{{nullptr}, VT_I4};
        std::vector<ELEMDESC> parameters(function.parameters.size());
        for (std::size_t k = 0; k < parameters.size(); ++k) {
            parameters[k].tdesc.vt = function.parameters[k].type;
            if (function.parameters[k].type == VT_PTR) parameters[k].tdesc.lptdesc = &pointedTo;
            parameters[k].paramdesc.wParamFlags = function.parameters[k].flags;
        }
        FUNCDESC description{};
        description.memid = function.memid;
        description.funckind = function.funckind;
        description.invkind = function.invkind;
        description.callconv = CC_STDCALL;
        description.cParams = static_cast<SHORT>(parameters.size());
        // No parameters gives a null array with a count of 0.
        description.lprgelemdescParam = parameters.empty() ? nullptr : parameters.data();
        description.elemdescFunc.tdesc.vt = function.returnType;
        ASSERT_EQ(creator->AddFuncDesc(index, &description), S_OK) << "function " << index;
        // A property put names only the function; everything else names each parameter too.
        std::vector<LPOLESTR> names{const_cast<LPOLESTR>(function.name)};
        // Tally's put gives the names {Tally}; Nudge gives {Nudge, p0, p1}, three names.
        const std::size_t named = function.invkind == INVOKE_PROPERTYPUT ? 0 : parameters.size();
        // All parameter names are built before any pointer into them is taken, so growing this
        // vector cannot move strings that names already points to.
        std::vector<std::wstring> parameterNames;
        for (std::size_t k = 0; k < named; ++k) parameterNames.push_back(L"p" + std::to_wstring(k));
        for (std::wstring& name : parameterNames) names.push_back(name.data());
        ASSERT_EQ(creator->SetFuncAndParamNames(index, names.data(), static_cast<UINT>(names.size())), S_OK)
            << "function " << index;
    }

    static void addVariable(ICreateTypeInfo* creator, UINT index, const wchar_t* name) {
        VARDESC description{};
        // Member ids count up from 0x100, so each variable has its own: index 2 gets 0x102.
        description.memid = 0x100 + static_cast<MEMBERID>(index);
        description.varkind = VAR_DISPATCH;
        description.elemdescVar.tdesc.vt = VT_BSTR;
        ASSERT_EQ(creator->AddVarDesc(index, &description), S_OK) << "variable " << index;
        ASSERT_EQ(creator->SetVarName(index, const_cast<LPOLESTR>(name)), S_OK) << "variable " << index;
    }

    testsupport::OleSession ole_;
    ComPtr<ICreateTypeLib2> library_;
    int object_ = 0;  // what the standard dispatch object would call into; never called here
};

// The line of function `index` of `type`, composed here from its FUNCDESC
// without the reader's composer.
std::string lineFromDescription(ITypeInfo* type, UINT index) {
    FUNCDESC* function = nullptr;
    // A missing description shows as this text, which no reader line equals, so the comparison
    // fails visibly.
    if (type->GetFuncDesc(index, &function) != S_OK) return "<no description>";
    BSTR name = nullptr;
    // A null name leaves the name part of the line empty.
    type->GetDocumentation(function->memid, &name, nullptr, nullptr, nullptr);
    std::ostringstream line;
    // The parts follow the order of the reader's lines: calling convention, function kind,
    // invocation kind, return type, name.
    line << reader::CALLCONVNAME(function->callconv) << ' ' << reader::FUNCKINDNAME(function->funckind) << ' '
         << reader::INVOKEKINDNAME(function->invkind) << ' ' << reader::VARTYPENAME(function->elemdescFunc.tdesc.vt)
         << ' ';
    for (const OLECHAR* c = name; c && *c; ++c) line << static_cast<char>(*c);  // the names here are ASCII
    std::vector<std::string> parameters;
    for (SHORT k = 0; k < function->cParams; ++k) {
        const ELEMDESC& parameter = function->lprgelemdescParam[k];
        // An empty flag name leaves a leading space, as in "Couple(  PTR )".
        parameters.push_back(std::string(reader::PARAMFLAGNAME(parameter.paramdesc.wParamFlags)) + " " +
                             reader::VARTYPENAME(parameter.tdesc.vt));
    }
    line << '(';
    // Parameters sit between spaces inside the parentheses, joined by ", "; without parameters the
    // line ends in "()".
    if (!parameters.empty()) {
        line << ' ' << parameters.front();
        for (std::size_t k = 1; k < parameters.size(); ++k) line << ", " << parameters[k];
        line << ' ';
    }
    line << ')';
    // Both are given back before returning; SysFreeString accepts a null string.
    SysFreeString(name);
    type->ReleaseFuncDesc(function);
    return line.str();
}

}  // namespace

using RealTypeInformation = TypeLibraryFixture;

TEST_F(RealTypeInformation, WorkedExampleGivesItsFiveLines) {
    // Wine takes only dispatch functions into a dispinterface and only pure
    // virtual ones into an interface, so the example's first four functions
    // make a dispinterface (after IDispatch's seven) and its fifth an interface.
    const std::vector<RealFunction> dispatched = {
        {1, L"Recount", FUNC_DISPATCH, INVOKE_FUNC, VT_VOID, {}},
        {2, L"Tally", FUNC_DISPATCH, INVOKE_PROPERTYGET, VT_BSTR, {}},
        {2, L"Tally", FUNC_DISPATCH, INVOKE_PROPERTYPUT, VT_VOID, {{PARAMFLAG_FIN, VT_BSTR}}},
        {3, L"Nudge", FUNC_DISPATCH, INVOKE_FUNC, VT_BOOL,
         {{PARAMFLAG_FIN, VT_I4}, {PARAMFLAG_FIN | PARAMFLAG_FOPT, VT_VARIANT}}},
    };
    const std::vector<RealFunction> virtuals = {
        {0x60010000, L"Couple", FUNC_PUREVIRTUAL, INVOKE_FUNC, VT_HRESULT, {{PARAMFLAG_NONE, VT_PTR}}},
    };
    const ComPtr<IDispatch> counter = dispatchOver(L"Counter", TKIND_DISPATCH, dispatched);
    const ComPtr<IDispatch> coupler = dispatchOver(L"Coupler", TKIND_INTERFACE, virtuals);
    ASSERT_TRUE(counter && coupler);

    const Entries counterLines = readertest::readEntries(reader::GETTYPEFUNCS, counter.get());
    // Seven IDispatch functions plus the four added make 11.
    ASSERT_EQ(counterLines.size(), 11u);
    for (std::size_t i = 0; i < 7; ++i) EXPECT_TRUE(counterLines[i].has_value()) << "IDispatch function " << i;
    // The inherited functions read like the added ones; QueryInterface shows its two pointer
    // parameters.
    EXPECT_EQ(counterLines[0], "STDCALL dispatch FUNC void QueryInterface( [in] PTR, [out] PTR )");
    EXPECT_EQ(Entries(counterLines.begin() + 7, counterLines.end()),
              (Entries{
                  "STDCALL dispatch FUNC void Recount()",
                  "STDCALL dispatch PROPERTYGET BSTR Tally()",
                  "STDCALL dispatch PROPERTYPUT void Tally( [in] BSTR )",
                  "STDCALL dispatch FUNC VARIANT_BOOL Nudge( [in] int, [optional] VARIANT )",
              }));
    // PARAMFLAG_NONE names as the empty text, hence the two spaces before PTR.
    EXPECT_EQ(readertest::readEntries(reader::GETTYPEFUNCS, coupler.get()),
              Entries{"STDCALL virtual FUNC HRESULT Couple(  PTR )"});
}

TEST_F(RealTypeInformation, VariableNamesInIndexOrder) {
    const ComPtr<IDispatch> record = dispatchOver(L"Record", TKIND_DISPATCH, {}, {L"Zeta", L"alpha", L"Middle"});
    ASSERT_TRUE(record);
    // The names keep index order: "Zeta" before "alpha" means no sorting.
    EXPECT_EQ(readertest::readEntries(reader::GETTYPEVARS, record.get()), (Entries{"Zeta", "alpha", "Middle"}));
    // A dispinterface without variables gives the empty list.
    EXPECT_EQ(readertest::readEntries(reader::GETTYPEVARS, dispatchOver(L"Bare", TKIND_DISPATCH, {}).get()), Entries{});
}

TEST(RealClass, ScriptingDictionaryLinesMatchItsTypeInformation) {
    testsupport::OleSession ole;
    ASSERT_TRUE(SUCCEEDED(ole.result()));
    CLSID clsid;
    // The class is found by ProgID, so it has to be registered where the test runs.
    ASSERT_EQ(CLSIDFromProgID(L"Scripting.Dictionary", &clsid), S_OK);
    ComPtr<IDispatch> dictionary;
    ASSERT_EQ(
        CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IDispatch, reinterpret_cast<void**>(dictionary.put())),
        S_OK);

    const Entries lines = readertest::readEntries(reader::GETTYPEFUNCS, dictionary.get());

    ComPtr<ITypeInfo> type;
    // This is the same type information the reader asks for: index 0, locale 0.
    ASSERT_EQ(dictionary->GetTypeInfo(0, 0, type.put()), S_OK);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(type->GetTypeAttr(&attributes), S_OK);
    const UINT count = attributes->cFuncs;
    // The count is copied out before the attributes go back.
    type->ReleaseTypeAttr(attributes);
    ASSERT_EQ(lines.size(), count);
    // Each line must match one composed independently from its FUNCDESC, in index order.
    for (UINT i = 0; i < count; ++i) EXPECT_EQ(lines[i], lineFromDescription(type.get(), i)) << "function " << i;
    // Members every dictionary has, as its interface declares them.
    for (const char* known :
         {"STDCALL dispatch FUNC void Add( [in] PTR, [in] PTR )", "STDCALL dispatch PROPERTYGET int Count()",
          "STDCALL dispatch FUNC VARIANT_BOOL Exists( [in] PTR )", "STDCALL dispatch FUNC void RemoveAll()"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), known), lines.end()) << known;
    }
    // The dictionary's type has functions but no variables.
    EXPECT_EQ(readertest::readEntries(reader::GETTYPEVARS, dictionary.get()), Entries{});
}
