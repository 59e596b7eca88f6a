// How long GETTYPEFUNCS and GETTYPEVARS take over a type of 65,535
// descriptions, against the floor: a bare loop that does the work every
// reading must do and nothing more. It makes the same COM calls (get the
// description, get the name, free the name, release the description),
// converts each name with two WideCharToMultiByte calls into one block of
// its own that it then frees, composes a function's line in one fixed
// buffer with one formatted print and appends, and copies each text into a
// list created at its final length. So the ratio reader / floor is the
// reader's own overhead. Each is timed several times and the best time of
// each counts; the ratio is printed against the goal (at most 1.3).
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
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "reader/kind_names.h"
#include "reader/reader.h"
#include "reader/type_names.h"
#include "runtime/value.h"
#include "tests/support/fake_dispatch.h"
#include "tests/support/fake_type_info.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr WORD kCount = 65535;
constexpr int kRounds = 7;
constexpr double kGoal = 1.3;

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

// The floor's conversion of a name: measure, one block of exactly that
// size, convert. The caller frees the block.
char* convertedName(BSTR name) {
    const int size = WideCharToMultiByte(CP_ACP, 0, name ? name : L"", -1, nullptr, 0, nullptr, nullptr);
    char* const block = static_cast<char*>(std::malloc(static_cast<std::size_t>(std::max(size, 1))));
    block[0] = '\0';
    WideCharToMultiByte(CP_ACP, 0, name ? name : L"", -1, block, size, nullptr, nullptr);
    return block;
}

// The floor's line: one formatted print of the head, then appends.
const char* composedLine(char (&line)[700], const FUNCDESC& function, const char* name) {
    std::snprintf(line, sizeof line, "%s %s %s %s %s(", reader::CALLCONVNAME(function.callconv),
                  reader::FUNCKINDNAME(function.funckind), reader::INVOKEKINDNAME(function.invkind),
                  reader::VARTYPENAME(function.elemdescFunc.tdesc.vt), name);
    for (SHORT k = 0; k < function.cParams; ++k) {
        const ELEMDESC& parameter = function.lprgelemdescParam[k];
        std::strcat(line, k == 0 ? " " : ", ");
        std::strcat(line, reader::PARAMFLAGNAME(parameter.paramdesc.wParamFlags));
        std::strcat(line, " ");
        std::strcat(line, reader::VARTYPENAME(parameter.tdesc.vt));
        if (k == function.cParams - 1) std::strcat(line, " ");
    }
    std::strcat(line, ")");
    return line;
}

const char* entryText(char (&)[700], const VARDESC&, const char* name) { return name; }
const char* entryText(char (&line)[700], const FUNCDESC& function, const char* name) {
    return composedLine(line, function, name);
}

// The floor: the reader's COM calls in its order, with the work each name
// needs and nothing else.
template <class Description>
runtime::Value bareLoop(IDispatch* dispatch, WORD TYPEATTR::*count,
                        HRESULT (STDMETHODCALLTYPE ITypeInfo::*get)(UINT, Description**),
                        void (STDMETHODCALLTYPE ITypeInfo::*release)(Description*)) {
    ITypeInfo* type = nullptr;
    if (dispatch->GetTypeInfo(0, 0, &type) != S_OK) return runtime::makeArray(0);
    TYPEATTR* attributes = nullptr;
    runtime::ArrayRef list = runtime::makeArray(0);
    if (type->GetTypeAttr(&attributes) == S_OK) {
        const UINT n = attributes->*count;
        list = runtime::makeArray(n);
        char line[700];
        for (UINT i = 0; i < n; ++i) {
            Description* description = nullptr;
            if ((type->*get)(i, &description) != S_OK) break;
            BSTR name = nullptr;
            if (type->GetDocumentation(description->memid, &name, nullptr, nullptr, nullptr) != S_OK) {
                (type->*release)(description);
                break;
            }
            char* const converted = convertedName(name);
            SysFreeString(name);
            (*list)[i] = runtime::Value(std::string(entryText(line, *description, converted)));
            std::free(converted);
            (type->*release)(description);
        }
        type->ReleaseTypeAttr(attributes);
    }
    type->Release();
    return list;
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

    std::printf("%u descriptions, best of %d rounds; goal: ratio at most %.1f\n", static_cast<unsigned>(kCount),
                kRounds, kGoal);
    const auto report = [](const char* name, double reader, double floor) {
        const double ratio = reader / floor;
        std::printf("%-12s %8.2f ms   floor %8.2f ms   ratio %.2f   %s\n", name, reader, floor, ratio,
                    ratio <= kGoal ? "goal met" : "goal NOT met");
    };
    report("GETTYPEFUNCS", functions, functionsFloor);
    report("GETTYPEVARS", variables, variablesFloor);
    const bool leaked = type.funcDescsOut != type.funcDescsBack || type.varDescsOut != type.varDescsBack ||
                        type.typeAttrsOut != type.typeAttrsBack || type.references != 1;
    if (leaked) std::printf("something handed out did not come back\n");
    return sink == 0 || leaked ? 1 : 0;
}
