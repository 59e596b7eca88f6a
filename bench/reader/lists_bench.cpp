// How long GETTYPEFUNCS and GETTYPEVARS take over a type of 65,535
// descriptions, against the floor: a bare loop that makes the same COM calls
// (get the description, get the name, free the name, release the
// description) and builds nothing. Each is timed several times and the best
// time of each counts; the ratio reader / floor is printed (goal: at most 1.3).
// The time of a reader call ends when it hands back its list: freeing the list
// later is its caller's business and is not counted.
//
// Run it with the others by scripts/bench.sh (scripts/bench.sh reader for
// this one alone), or by hand under wine64.
#include <windows.h>
#include <oaidl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>

#include "reader/reader.h"
#include "runtime/value.h"
#include "tests/support/fake_dispatch.h"
#include "tests/support/fake_type_info.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr WORD kCount = 65535;
constexpr int kRounds = 7;

double milliseconds(const std::function<runtime::Value()>& body, std::size_t& sink) {
    const Clock::time_point start = Clock::now();
    const runtime::Value result = body();
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    sink += result.isArray() ? result.array()->size() : result.isNumber() ? 1 : 0;
    return elapsed;
}

// The best times of the floor and of the reader, taken in alternate rounds so
// that a change of load on the machine falls on both alike.
std::pair<double, double> bestOfRounds(const std::function<runtime::Value()>& floor,
                                       const std::function<runtime::Value()>& reader, std::size_t& sink) {
    double bestFloor = 1e300, bestReader = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        bestFloor = std::min(bestFloor, milliseconds(floor, sink));
        bestReader = std::min(bestReader, milliseconds(reader, sink));
    }
    return {bestFloor, bestReader};
}

// The floor: the reader's COM calls, in its order, with nothing built.
template <class Description>
runtime::Value bareLoop(IDispatch* dispatch, WORD TYPEATTR::*count,
                        HRESULT (STDMETHODCALLTYPE ITypeInfo::*get)(UINT, Description**),
                        void (STDMETHODCALLTYPE ITypeInfo::*release)(Description*)) {
    ITypeInfo* type = nullptr;
    if (dispatch->GetTypeInfo(0, 0, &type) != S_OK) return {};
    TYPEATTR* attributes = nullptr;
    std::size_t named = 0;
    if (type->GetTypeAttr(&attributes) == S_OK) {
        const UINT n = attributes->*count;
        for (UINT i = 0; i < n; ++i) {
            Description* description = nullptr;
            if ((type->*get)(i, &description) != S_OK) break;
            BSTR name = nullptr;
            const HRESULT result = type->GetDocumentation(description->memid, &name, nullptr, nullptr, nullptr);
            if (result == S_OK && name) ++named;
            SysFreeString(name);
            (type->*release)(description);
            if (result != S_OK) break;
        }
        type->ReleaseTypeAttr(attributes);
    }
    type->Release();
    return static_cast<double>(named);
}

}  // namespace

int main() {
    testsupport::FakeTypeInfo type;
    type.recordEvents = false;
    for (const wchar_t* name : {L"Recount", L"Tally", L"Tally", L"Nudge", L"Couple"}) {
        testsupport::FakeFunction function;
        function.name = name;
        type.functions.push_back(function);
        type.variables.push_back({name});
    }
    type.functions[1].invkind = INVOKE_PROPERTYGET;
    type.functions[1].returnType = VT_BSTR;
    type.functions[2].invkind = INVOKE_PROPERTYPUT;
    type.functions[2].parameters = {{PARAMFLAG_FIN, VT_BSTR}};
    type.functions[3].returnType = VT_BOOL;
    type.functions[3].parameters = {{PARAMFLAG_FIN, VT_I4}, {PARAMFLAG_FIN | PARAMFLAG_FOPT, VT_VARIANT}};
    type.functions[4].funckind = FUNC_PUREVIRTUAL;
    type.functions[4].returnType = VT_HRESULT;
    type.functions[4].parameters = {{PARAMFLAG_NONE, VT_PTR}};
    type.functionCount = kCount;
    type.variableCount = kCount;

    testsupport::FakeDispatch dispatch;
    dispatch.typeInfoResult = S_OK;
    dispatch.typeInfo = &type;
    const runtime::Value arguments[] = {runtime::DispatchHandle{&dispatch}};

    std::size_t sink = 0;
    const auto [functionsFloor, functions] = bestOfRounds(
        [&] { return bareLoop(&dispatch, &TYPEATTR::cFuncs, &ITypeInfo::GetFuncDesc, &ITypeInfo::ReleaseFuncDesc); },
        [&] { return reader::GETTYPEFUNCS(arguments); }, sink);
    const auto [variablesFloor, variables] = bestOfRounds(
        [&] { return bareLoop(&dispatch, &TYPEATTR::cVars, &ITypeInfo::GetVarDesc, &ITypeInfo::ReleaseVarDesc); },
        [&] { return reader::GETTYPEVARS(arguments); }, sink);

    std::printf("%u descriptions, best of %d rounds\n", static_cast<unsigned>(kCount), kRounds);
    std::printf("GETTYPEFUNCS %8.2f ms   floor %8.2f ms   ratio %.2f\n", functions, functionsFloor,
                functions / functionsFloor);
    std::printf("GETTYPEVARS  %8.2f ms   floor %8.2f ms   ratio %.2f\n", variables, variablesFloor,
                variables / variablesFloor);
    const bool leaked = type.funcDescsOut != type.funcDescsBack || type.varDescsOut != type.varDescsBack ||
                        type.typeAttrsOut != type.typeAttrsBack || type.references != 1;
    if (leaked) std::printf("something handed out did not come back\n");
    return sink == 0 || leaked ? 1 : 0;
}
