// What GETTYPEVARS and GETTYPEFUNCS share: the list made up front, the loop
// that ends at the first failure, and everything obtained given back once,
// in order. Each test runs against both readers over a fake type.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>
#include <oaidl.h>

#include "reader/reader.h"
#include "runtime/recovery.h"
#include "tests/reader/list_reading.h"
#include "tests/support/fake_dispatch.h"
#include "tests/support/fake_type_info.h"

using readertest::Entries;
using testsupport::FakeDispatch;
using testsupport::FakeFailure;
using testsupport::FakeFunction;
using testsupport::FakeTypeInfo;
using testsupport::FakeVariable;

namespace {

using Names = std::vector<std::optional<std::wstring>>;

// One of the two readers, with what differs between them.
struct Reader {
    // Shown as the test parameter's name, and expected as the operation named in the argument
    // error.
    const char* name;
    // The reader under test, called with one argument list and returning a runtime value.
    readertest::ListReader read;
    const char* description;  // "VarDesc" or "FuncDesc"
    const char* memberTag;    // how the fake labels a member: "v" or "f"

    // Appends and never replaces: each name adds one more member after those already there, which
    // EachCallReadsTheTypeAfresh relies on. A function member keeps the fake's defaults apart from
    // its name, which is what entryFor assumes.
    void describe(FakeTypeInfo& type, const Names& names) const {
        for (const auto& name : names) {
            if (isFunctions()) {
                FakeFunction function;
                function.name = name;
                type.functions.push_back(function);
            } else {
                type.variables.push_back(FakeVariable{name});
            }
        }
    }
    // Overrides the count the fake reports in the type attributes, independently of how many
    // members were described; the reader loops by this count.
    void setCount(FakeTypeInfo& type, WORD count) const {
        (isFunctions() ? type.functionCount : type.variableCount) = count;
    }
    // Routes a failure to the description call of this reader's kind, so the same test drives
    // GetVarDesc or GetFuncDesc.
    void failDescription(FakeTypeInfo& type, FakeFailure failure) const {
        (isFunctions() ? type.funcDescFailure : type.varDescFailure) = failure;
    }
    void failName(FakeTypeInfo& type, FakeFailure failure) const {
        (isFunctions() ? type.functionNameFailure : type.variableNameFailure) = failure;
    }
    // The entry for a member of the given name: the name itself, or the line
    // of a parameterless dispatch method returning nothing.
    std::string entryFor(const std::string& name) const {
        // For the function reader "Zeta" gives "STDCALL dispatch FUNC void Zeta()"; for the
        // variable reader it stays "Zeta".
        return isFunctions() ? "STDCALL dispatch FUNC void " + name + "()" : name;
    }

    // These build the event texts the fake records: for the function reader get(2) is "GetFuncDesc
    // 2" and freeName(0) is "SysFreeString f0".
    std::string get(unsigned i) const { return std::string("Get") + description + " " + std::to_string(i); }
    std::string release(unsigned i) const { return std::string("Release") + description + " " + std::to_string(i); }
    std::string documentation(unsigned i) const { return "GetDocumentation " + member(i); }
    std::string freeName(unsigned i) const { return "SysFreeString " + member(i); }
    std::string member(unsigned i) const { return std::string(memberTag).append(std::to_string(i)); }

    // The kind is decided by the description text alone, so the two readers below must use exactly
    // "VarDesc" and "FuncDesc".
    bool isFunctions() const { return std::string(description) == "FuncDesc"; }
    // Lets gtest print the parameter by its name in failure messages.
    friend void PrintTo(const Reader& r, std::ostream* out) { *out << r.name; }
};

const Reader kVariables{"GETTYPEVARS", reader::GETTYPEVARS, "VarDesc", "v"};
const Reader kFunctions{"GETTYPEFUNCS", reader::GETTYPEFUNCS, "FuncDesc", "f"};

// The highest description index asked for, or -1.
long highestIndexAsked(const FakeTypeInfo& type, const Reader& r) {
    // Scans every recorded event; with "GetVarDesc 0" and "GetVarDesc 1" recorded the answer is 1.
    // The -1 start means no description was asked for at all.
    long highest = -1;
    const std::string prefix = std::string("Get") + r.description + " ";
    for (const std::string& event : type.events) {
        // rfind at position 0 is a starts-with test; the index is the digits after the prefix.
        if (event.rfind(prefix, 0) == 0) highest = std::max(highest, std::stol(event.substr(prefix.size())));
    }
    return highest;
}

class ListReading : public testing::TestWithParam<Reader> {
protected:
    // type is declared before spy_, so it is built before the spy that watches its name strings.
    ListReading() : spy_(type) {
        // By default the handle answers S_OK and hands out the fake type; tests change these to
        // make the first call fail.
        dispatch.typeInfoResult = S_OK;
        dispatch.typeInfo = &type;
    }

    // Without the SysFreeString watch the name counts would mean nothing, so each test stops here
    // rather than giving misleading results.
    void SetUp() override { ASSERT_TRUE(spy_.watching()) << "cannot watch SysFreeString"; }

    Entries read() { return readertest::readEntries(GetParam().read, &dispatch); }

    // Compares what the fake handed out with what came back; the message lists each pair, so a
    // leak shows which kind of thing it is.
    void expectAllGivenBack() {
        EXPECT_TRUE(type.allGivenBack())
            << "references " << type.references << ", attributes " << type.typeAttrsOut << "/" << type.typeAttrsBack
            << ", descriptions " << type.funcDescsOut + type.varDescsOut << "/"
            << type.funcDescsBack + type.varDescsBack << ", names " << type.namesOut << "/" << type.namesBack
            << ", mistakes " << type.mistakes;
        EXPECT_EQ(dispatch.references, 1u) << "the handle is borrowed, never released";
    }

    FakeTypeInfo type;
    FakeDispatch dispatch;

private:
    testsupport::NameStringSpy spy_;
};

}  // namespace

// "Zeta" before "alpha" shows the entries keep index order and are not sorted.
TEST_P(ListReading, EntriesFollowIndexOrderAndEachThingGoesBackInsideItsPass) {
    const Reader& r = GetParam();
    r.describe(type, {L"Zeta", L"alpha", L"", std::nullopt});
    EXPECT_EQ(read(), (Entries{r.entryFor("Zeta"), r.entryFor("alpha"), r.entryFor(""), r.entryFor("")}));
    // A null name string is the empty name and is not freed; an empty one is.
    const std::vector<std::string> expected = {
        "AddRef",           "GetTypeAttr",
        r.get(0),           r.documentation(0), r.freeName(0), r.release(0),
        r.get(1),           r.documentation(1), r.freeName(1), r.release(1),
        r.get(2),           r.documentation(2), r.freeName(2), r.release(2),
        r.get(3),           r.documentation(3), r.release(3),
        "ReleaseTypeAttr",  "Release",
    };
    // Each index is a closed pass: description, name, freeing the name, then releasing the
    // description, all before the next index is asked. The null name at index 3 has no
    // SysFreeString.
    EXPECT_EQ(type.events, expected);
    // The type information is asked for once per read.
    EXPECT_EQ(dispatch.typeInfoAsked, (std::vector<std::pair<UINT, LCID>>{{0, 0}})) << "type information 0, locale 0";
    expectAllGivenBack();
}

TEST_P(ListReading, TypeThatCannotBeReadGivesTheEmptyList) {
    const Reader& r = GetParam();
    struct Case {
        const char* label;
        HRESULT typeInfoResult;
        HRESULT typeAttrResult;
        std::vector<std::string> events;
    };
    // With S_FALSE the fake still hands the thing out: it comes back all the same.
    const Case cases[] = {
        {"type information fails", E_NOTIMPL, S_OK, {}},
        {"type information answers S_FALSE", S_FALSE, S_OK, {"AddRef", "Release"}},
        {"attributes fail", S_OK, E_OUTOFMEMORY, {"AddRef", "GetTypeAttr", "Release"}},
        {"attributes answer S_FALSE", S_OK, S_FALSE, {"AddRef", "GetTypeAttr", "ReleaseTypeAttr", "Release"}},
    };
    r.describe(type, {L"Item"});
    // The same fake type serves every case, so its events are cleared each time to compare each
    // case's calls alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        type.events.clear();
        dispatch.typeInfoResult = c.typeInfoResult;
        type.typeAttrResult = c.typeAttrResult;
        // readList keeps the raw value, so the test can check that it is an array with no entries.
        const runtime::Value list = readertest::readList(r.read, &dispatch);
        ASSERT_TRUE(list.isArray());
        EXPECT_EQ(list.array()->size(), 0u);
        // S_FALSE counts as failure, yet whatever it handed out is still given back, hence the
        // extra Release or ReleaseTypeAttr. A failing GetTypeInfo leaves no event at all.
        EXPECT_EQ(type.events, c.events);
        expectAllGivenBack();
    }
}

TEST_P(ListReading, TypeWithoutMembersGivesTheEmptyListAndGivesBackAll) {
    const Reader& r = GetParam();
    r.describe(type, {L"Unused"});
    r.setCount(type, 0);  // the other list is not empty; only this count matters
    EXPECT_EQ(read(), Entries{});
    EXPECT_EQ(type.events, (std::vector<std::string>{"AddRef", "GetTypeAttr", "ReleaseTypeAttr", "Release"}));
    expectAllGivenBack();
}

TEST_P(ListReading, FirstFailureEndsTheReadingAndLeavesTheTailWithoutValue) {
    const Reader& r = GetParam();
    struct Case {
        const char* label;
        bool nameFails;  // else the description fails
        FakeFailure failure;
    };
    const Case cases[] = {
        {"description 1 fails", false, {E_FAIL, 1}},
        {"description 1 answers S_FALSE", false, {S_FALSE, 1}},
        {"description 0 fails", false, {TYPE_E_ELEMENTNOTFOUND, 0}},
        {"description 2 fails", false, {E_FAIL, 2}},
        {"name 0 fails", true, {E_FAIL, 0}},
        {"name 0 answers S_FALSE", true, {S_FALSE, 0}},
        {"name 1 fails", true, {TYPE_E_ELEMENTNOTFOUND, 1}},
        {"name 2 answers S_FALSE", true, {S_FALSE, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets its own type, handle and spy, so counts and events start from zero.
        FakeTypeInfo failing;
        r.describe(failing, {L"First", L"Second", L"Third"});
        if (c.nameFails)
            r.failName(failing, c.failure);
        else
            r.failDescription(failing, c.failure);
        FakeDispatch handle;
        handle.typeInfoResult = S_OK;
        handle.typeInfo = &failing;
        testsupport::NameStringSpy spy(failing);

        const Entries entries = readertest::readEntries(r.read, &handle);

        // Three entries without value; the loop fills those before the failing index. With the
        // failure at index 2 the expectation is {First, Second, nullopt}.
        Entries expected(3);
        for (unsigned i = 0; i < c.failure.index; ++i) expected[i] = r.entryFor(i == 0 ? "First" : "Second");
        EXPECT_EQ(entries, expected);
        // The reading stops at the failing index: no later description is requested.
        EXPECT_EQ(highestIndexAsked(failing, r), static_cast<long>(c.failure.index)) << "no index after it";
        // The failing pass gives back what it holds before the attributes go.
        const unsigned i = c.failure.index;
        std::vector<std::string> tail;
        // A failing name still follows a successful description, so that description is released;
        // only an S_FALSE answer handed out a string to free.
        if (c.nameFails) {
            tail = {r.get(i), r.documentation(i)};
            if (c.failure.result == S_FALSE) tail.push_back(r.freeName(i));
            tail.push_back(r.release(i));
        } else {
            tail = {r.get(i)};
            if (c.failure.result == S_FALSE) tail.push_back(r.release(i));
        }
        // The attributes and then the type go back after the failing pass, as the final two
        // events.
        tail.insert(tail.end(), {"ReleaseTypeAttr", "Release"});
        ASSERT_GE(failing.events.size(), tail.size());
        // Only the last events are compared; the passes before the failure follow the order
        // checked in the first test.
        EXPECT_EQ(std::vector<std::string>(failing.events.end() - static_cast<long>(tail.size()), failing.events.end()),
                  tail);
        EXPECT_TRUE(failing.allGivenBack());
        // One name per completed pass, plus the string an S_FALSE name answer handed out: "name 2
        // answers S_FALSE" expects 2 + 1 = 3.
        EXPECT_EQ(failing.namesOut, static_cast<int>(i) + (c.nameFails && c.failure.result == S_FALSE ? 1 : 0));
        EXPECT_EQ(failing.references, 1u);
    }
}

// Every call a list reader makes through the handle, answering in every way
// a COM object can, at the first and at a later index. An answer counts only
// as S_OK with the thing asked for; whatever a success code hands out is
// given back once; whatever a failure code leaves behind is never touched.
TEST_P(ListReading, EveryCallAnsweringEveryWayLeavesNoCrashNoLeakAndNoGarbageTouched) {
    using testsupport::HandOut;
    const Reader& r = GetParam();
    enum class Call { TypeInfo, TypeAttr, Description, Name };
    struct Answer {
        const char* label;
        HRESULT result;
        HandOut out;
    };
    const Answer answers[] = {
        {"failure code with null", E_FAIL, HandOut::Null},
        {"failure code with garbage", TYPE_E_ELEMENTNOTFOUND, HandOut::Garbage},
        {"S_FALSE with the real thing", S_FALSE, HandOut::AsTheCodeSays},
        {"S_OK with null", S_OK, HandOut::Null},
    };
    struct Target {
        const char* label;
        Call call;
        UINT index;
    };
    const Target targets[] = {
        {"GetTypeInfo", Call::TypeInfo, 0}, {"GetTypeAttr", Call::TypeAttr, 0},
        {"description 0", Call::Description, 0}, {"description 1", Call::Description, 1},
        {"name 0", Call::Name, 0}, {"name 1", Call::Name, 1},
    };
    // Six targets by four answers make 24 cases, each with a fresh type, handle and garbage
    // object.
    for (const Target& target : targets) {
        for (const Answer& answer : answers) {
            SCOPED_TRACE(std::string(target.label) + ", " + answer.label);
            FakeTypeInfo answering;
            r.describe(answering, {L"First", L"Second", L"Third"});
            FakeTypeInfo garbage;  // stands where a failing GetTypeInfo leaves garbage
            FakeDispatch handle;
            handle.typeInfoResult = S_OK;
            handle.typeInfo = &answering;
            handle.garbage = &garbage;
            // The hand-out mode travels with the failure, so description and name calls can also
            // answer with null or garbage.
            const FakeFailure failure{answer.result, target.index, answer.out};
            switch (target.call) {
                case Call::TypeInfo:
                    handle.typeInfoResult = answer.result;
                    handle.typeInfoOut = answer.out;
                    break;
                case Call::TypeAttr:
                    answering.typeAttrResult = answer.result;
                    answering.typeAttrOut = answer.out;
                    break;
                case Call::Description: r.failDescription(answering, failure); break;
                case Call::Name: r.failName(answering, failure); break;
            }
            testsupport::NameStringSpy spy(answering);

            const runtime::Value list = readertest::readList(r.read, &handle);

            Entries expected;
            // A failing GetTypeInfo or GetTypeAttr leaves the expected list empty; only member
            // calls leave entries.
            if (target.call == Call::Description || target.call == Call::Name) {
                expected = {r.entryFor("First"), r.entryFor("Second"), r.entryFor("Third")};
                // S_OK with a null name string is the empty name, and the reading goes on.
                const bool emptyName = target.call == Call::Name && answer.result == S_OK;
                // Any other answer, S_OK with a null description included, stops the reading at
                // the target index and leaves the rest without value.
                if (emptyName) {
                    expected[target.index] = r.entryFor("");
                } else {
                    std::fill(expected.begin() + target.index, expected.end(), std::nullopt);
                    EXPECT_EQ(highestIndexAsked(answering, r), static_cast<long>(target.index)) << "no index after it";
                }
            }
            EXPECT_EQ(readertest::entriesOf(list), expected);
            EXPECT_TRUE(answering.allGivenBack())
                << "references " << answering.references << ", attributes " << answering.typeAttrsOut << "/"
                << answering.typeAttrsBack << ", descriptions " << answering.funcDescsOut + answering.varDescsOut
                << "/" << answering.funcDescsBack + answering.varDescsBack << ", names " << answering.namesOut << "/"
                << answering.namesBack << ", mistakes " << answering.mistakes;
            EXPECT_EQ(garbage.events, std::vector<std::string>{}) << "the garbage type information was touched";
            EXPECT_EQ(handle.references, 1u);
        }
    }
}

TEST(ListReaders, FunctionClaimingParametersWithoutGivingThemEndsTheReading) {
    FakeTypeInfo type;
    for (const wchar_t* name : {L"Before", L"Claims", L"After"}) {
        FakeFunction function;
        function.name = name;
        type.functions.push_back(function);
    }
    type.functions[1].parameterCount = 2;  // and no parameter array
    FakeDispatch dispatch;
    dispatch.typeInfoResult = S_OK;
    dispatch.typeInfo = &type;
    testsupport::NameStringSpy spy(type);

    // Claiming parameters without the array makes the second function unreadable, so it and the
    // one after it stay without value while the first line is kept.
    EXPECT_EQ(readertest::readEntries(reader::GETTYPEFUNCS, &dispatch),
              (Entries{"STDCALL dispatch FUNC void Before()", std::nullopt, std::nullopt}));
    EXPECT_EQ(highestIndexAsked(type, kFunctions), 1) << "no index after it";
    EXPECT_TRUE(type.allGivenBack());
}

TEST_P(ListReading, CountsAreUnsignedSixteenBits) {
    const Reader& r = GetParam();
    // Both counts lie above 32767, so a count read as signed sixteen bits would turn negative and
    // give no entries.
    for (const WORD count : {WORD{32768}, WORD{65535}}) {
        SCOPED_TRACE(count);
        FakeTypeInfo large;
        // Tens of thousands of passes would each record events; this test checks counts instead.
        large.recordEvents = false;
        // The expectations below assume the two members repeat by index: even indices give "Even",
        // odd ones "Odd".
        r.describe(large, {L"Even", L"Odd"});
        r.setCount(large, count);
        FakeDispatch handle;
        handle.typeInfoResult = S_OK;
        handle.typeInfo = &large;
        testsupport::NameStringSpy spy(large);

        const Entries entries = readertest::readEntries(r.read, &handle);

        ASSERT_EQ(entries.size(), count);
        EXPECT_EQ(entries.front(), r.entryFor("Even"));
        EXPECT_EQ(entries[32767], r.entryFor("Odd"));
        // 65535 entries end at index 65534, even, so "Even"; 32768 entries end at 32767, so "Odd".
        EXPECT_EQ(entries.back(), r.entryFor(count % 2 ? "Even" : "Odd"));
        EXPECT_EQ(std::count(entries.begin(), entries.end(), std::nullopt), 0);
        // Every pass obtained a name, so the names handed out equal the count.
        EXPECT_EQ(large.namesOut, count);
        EXPECT_TRUE(large.allGivenBack());
    }
}

TEST_P(ListReading, EachCallReadsTheTypeAfresh) {
    const Reader& r = GetParam();
    r.describe(type, {L"Once"});
    EXPECT_EQ(read(), Entries{r.entryFor("Once")});
    // describe appends, so the type now holds Once and Twice; a second read seeing both shows
    // nothing was cached.
    r.describe(type, {L"Twice"});
    EXPECT_EQ(read(), (Entries{r.entryFor("Once"), r.entryFor("Twice")}));
    EXPECT_EQ(dispatch.getTypeInfoCalls, 2);
    expectAllGivenBack();
}

// Test names end in GETTYPEVARS or GETTYPEFUNCS rather than an index.
INSTANTIATE_TEST_SUITE_P(Readers, ListReading, testing::Values(kVariables, kFunctions),
                         [](const testing::TestParamInfo<Reader>& info) { return std::string(info.param.name); });

TEST(ListReaders, RefuseAnythingButALiveHandleWithTheArgumentErrorNamingThemselves) {
    FakeTypeInfo type;
    FakeDispatch dispatch;
    dispatch.typeInfoResult = S_OK;
    dispatch.typeInfo = &type;
    // A one-element array of a default value: an argument is present but holds nothing.
    const runtime::Value nilArgument[1] = {};
    const runtime::Value number[] = {runtime::Value(7)};
    const runtime::Value nullHandle[] = {runtime::DispatchHandle{nullptr}};
    // A live handle in second place is refused too: the handle has to be the first argument.
    const runtime::Value handleSecond[] = {runtime::Value(), runtime::DispatchHandle{&dispatch}};
    const std::pair<const char*, runtime::Arguments> argumentCases[] = {
        {"no argument", runtime::Arguments{}},
        {"nil argument", nilArgument},
        {"number", number},
        {"null handle", nullHandle},
        {"handle not first", handleSecond},
    };
    for (const Reader& r : {kVariables, kFunctions}) {
        for (const auto& [label, arguments] : argumentCases) {
            SCOPED_TRACE(std::string(r.name) + ": " + label);
            // recover runs the call and captures the raised error, which must come back instead of
            // a list.
            const auto error = runtime::recover([&] { r.read(arguments); });
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->subsystem, "WINOLE");
            EXPECT_EQ(error->genCode, 1);
            EXPECT_EQ(error->subCode, 1001);
            EXPECT_EQ(error->operation, r.name);
            // The error carries the arguments it was given, as many as were passed.
            EXPECT_EQ(error->arguments.size(), arguments.size());
        }
    }
    // Every refusal happens before the handle is used: GetTypeInfo is never called and the type
    // sees no event.
    EXPECT_EQ(dispatch.getTypeInfoCalls, 0);
    EXPECT_TRUE(type.events.empty());
}
