// How GETTYPEFUNCS composes each line, over a fake type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>
#include <oaidl.h>

#include "reader/reader.h"
#include "tests/reader/list_reading.h"
#include "tests/support/fake_dispatch.h"
#include "tests/support/fake_type_info.h"

using readertest::Entries;
using testsupport::FakeFunction;
using testsupport::FakeParameter;

namespace {

// The lines GETTYPEFUNCS gives for a type of these functions.
Entries linesOf(const std::vector<FakeFunction>& functions) {
    // Builds a fake type holding the given functions and hands it to the reader through a fake
    // dispatch whose GetTypeInfo succeeds. After reading, every function description the reader
    // took must have been handed back, and the type's reference count must be back at 1, so each
    // case also checks those releases.
    testsupport::FakeTypeInfo type;
    type.functions = functions;
    testsupport::FakeDispatch dispatch;
    dispatch.typeInfoResult = S_OK;
    dispatch.typeInfo = &type;
    const Entries lines = readertest::readEntries(reader::GETTYPEFUNCS, &dispatch);
    EXPECT_EQ(type.funcDescsOut, type.funcDescsBack);
    EXPECT_EQ(type.references, 1u);
    return lines;
}

// Fields not set here keep FakeFunction's defaults. The "no parameters" line shows them as
// STDCALL, dispatch, FUNC and a void return.
FakeFunction function(const wchar_t* name, std::vector<FakeParameter> parameters = {}) {
    FakeFunction f;
    f.name = name;
    f.parameters = std::move(parameters);
    return f;
}

}  // namespace

TEST(SignatureLines, PiecesAndSeparators) {
    struct Case {
        const char* label;
        FakeFunction function;
        const char* line;
    };
    // Both this null name and the plain empty name give nothing between "void " and "()".
    FakeFunction unnamed = function(L"");
    unnamed.name.reset();  // a null name string
    // Every field gets a number the reader has no name for. Calling convention, function kind,
    // invoke kind and the parameter flag word each print as "error"; the return and parameter
    // types print as "Error", the type-name fallback.
    FakeFunction unknownNumbers = function(L"Odd", {{0x80, 0x2008}});
    unknownNumbers.callconv = CC_FASTCALL;
    unknownNumbers.funckind = FUNC_VIRTUAL;
    unknownNumbers.invkind = static_cast<INVOKEKIND>(INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF);
    unknownNumbers.returnType = VT_SAFEARRAY;
    // A negative count is read as no parameters, so the line ends in "()" as with zero.
    FakeFunction negativeCount = function(L"Negative");
    negativeCount.parameterCount = -1;
    // The expected texts show that a combined flag word prints one tag: in|out gives "[out]",
    // in|optional gives "[optional]", out|retval gives "[retval]".
    FakeFunction cdeclStatic = function(L"Text", {{PARAMFLAG_FIN | PARAMFLAG_FOUT, VT_LPWSTR}});
    cdeclStatic.callconv = CC_CDECL;
    cdeclStatic.funckind = FUNC_STATIC;
    cdeclStatic.invkind = INVOKE_PROPERTYPUTREF;
    cdeclStatic.returnType = VT_LPSTR;
    FakeFunction pascalVirtual = function(L"Ref", {{PARAMFLAG_FOUT | PARAMFLAG_FRETVAL, VT_USERDEFINED}});
    pascalVirtual.callconv = CC_PASCAL;
    pascalVirtual.funckind = FUNC_PUREVIRTUAL;
    pascalVirtual.invkind = INVOKE_PROPERTYGET;
    pascalVirtual.returnType = VT_CARRAY;

    // A line is built as "conv kind invoke return name(", then "( " before the first parameter and
    // ", " before each later one, each written as "tag type", and " )" at the end; with no
    // parameters it is just "()". A zero flag word leaves its tag empty, so two blanks appear.
    const Case cases[] = {
        {"no parameters", function(L"Recount"), "STDCALL dispatch FUNC void Recount()"},
        {"one parameter", function(L"Tally", {{PARAMFLAG_FIN, VT_BSTR}}),
         "STDCALL dispatch FUNC void Tally( [in] BSTR )"},
        {"several parameters",
         function(L"Nudge",
                  {{PARAMFLAG_FIN, VT_I4}, {PARAMFLAG_FIN | PARAMFLAG_FOPT, VT_VARIANT}, {PARAMFLAG_FLCID, VT_UI4}}),
         "STDCALL dispatch FUNC void Nudge( [in] int, [optional] VARIANT, [lcid] unsigned long )"},
        {"first flag word 0", function(L"Couple", {{0, VT_PTR}}), "STDCALL dispatch FUNC void Couple(  PTR )"},
        {"later flag word 0", function(L"Pair", {{PARAMFLAG_FIN, VT_I2}, {0, VT_DISPATCH}}),
         "STDCALL dispatch FUNC void Pair( [in] short,  IDispatch )"},
        {"empty name", function(L""), "STDCALL dispatch FUNC void ()"},
        {"null name", unnamed, "STDCALL dispatch FUNC void ()"},
        {"numbers without names", unknownNumbers, "error error error Error Odd( error Error )"},
        {"negative parameter count", negativeCount, "STDCALL dispatch FUNC void Negative()"},
        {"blank inside a type text", cdeclStatic, "CDECL static PROPERTYPUTREF char * Text( [out] wchar * )"},
        {"pointed-to types are not named", pascalVirtual,
         "PASCAL virtual PROPERTYGET CARRAY Ref( [retval] USERDEFINED )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(linesOf({c.function}), Entries{c.line});
    }
}

// 40 parameters of 31 characters each, plus separators, give a line of 1353 characters, well above
// both lengths named below.
TEST(SignatureLines, LongLinesAreStoredWhole) {
    // 27 characters before the name and "()" after it: a name of 670 makes
    // a line of 699, of 671 a line of 700.
    const std::wstring name670(670, L'n'), name671(671, L'o'), name5000(5000, L'p');
    FakeFunction many = function(L"Many");
    many.parameters.assign(40, {PARAMFLAG_FHASDEFAULT, VT_UI8});
    std::string manyLine = "STDCALL dispatch FUNC void Many(";
    for (int k = 0; k < 40; ++k) manyLine += (k == 0 ? " " : ", ") + std::string("[defaultvalue] unsigned __int64");
    manyLine += " )";

    // Entries come back in function order, one per function.
    const Entries lines = linesOf(
        {function(name670.c_str()), function(name671.c_str()), function(name5000.c_str()), many, function(L"Short")});

    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "STDCALL dispatch FUNC void " + std::string(670, 'n') + "()");
    EXPECT_EQ(lines[0]->size(), 699u);
    EXPECT_EQ(lines[1], "STDCALL dispatch FUNC void " + std::string(671, 'o') + "()");
    EXPECT_EQ(lines[2], "STDCALL dispatch FUNC void " + std::string(5000, 'p') + "()");
    EXPECT_EQ(lines[3], manyLine);
    EXPECT_GT(manyLine.size(), 699u);
    // The buffer serves every line in turn: a short line after long ones is exact.
    EXPECT_EQ(lines[4], "STDCALL dispatch FUNC void Short()");
}
