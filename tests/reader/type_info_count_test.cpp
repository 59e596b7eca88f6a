/*
 * Tests GETTYPEINFOCOUNT, which asks an IDispatch handle, given as the first argument, for its
 * type-information count. The cases show the count comes back as a number only when the call
 * answers exactly S_OK. Every other result, and a count of 0xFFFFFFFF, gives -1. An argument that
 * is not a live handle in the first place raises the "Argument error" run-time error without
 * touching the object. The last test asks a real Scripting.Dictionary created through COM.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>

#include "reader/reader.h"
#include "runtime/owner.h"
#include "runtime/recovery.h"
#include "tests/support/com_session.h"
#include "tests/support/fake_dispatch.h"

using runtime::DispatchHandle;
using runtime::Value;
using testsupport::FakeDispatch;

namespace {

// Wraps the pointer as the only argument; the reply must be a number.
double countOf(IDispatch* dispatch) {
    const Value arguments[] = {DispatchHandle{dispatch}};
    const Value result = reader::GETTYPEINFOCOUNT(arguments);
    EXPECT_TRUE(result.isNumber());
    return result.number();
}

}  // namespace

TEST(TypeInfoCount, OnlyExactlySokGivesTheCount) {
    struct Case {
        HRESULT result;
        UINT written;
        double expected;
    };
    // S_FALSE and other success or failure codes give -1 even with a count written. Under S_OK, 0,
    // 1 and 2 pass through, while 0xFFFFFFFF is turned into -1.
    const Case cases[] = {
        {S_OK, 0, 0},       {S_OK, 1, 1},  {S_OK, 2, 2},
        {S_FALSE, 1, -1},   {S_FALSE, 0, -1}, {E_NOTIMPL, 1, -1},
        {E_FAIL, 7, -1},    {S_OK, 0xFFFFFFFFu, -1},
    };
    for (const Case& c : cases) {
        FakeDispatch fake;
        fake.countResult = c.result;
        fake.countWritten = c.written;
        EXPECT_EQ(countOf(&fake), c.expected) << "result " << std::hex << c.result << " count " << c.written;
        // Exactly one count query per call, no type information fetched, and the object's
        // reference count unchanged.
        EXPECT_EQ(fake.getTypeInfoCountCalls, 1);
        EXPECT_EQ(fake.getTypeInfoCalls, 0);
        EXPECT_EQ(fake.references, 1u) << "the handle is borrowed, never released";
    }
}

TEST(TypeInfoCount, AsksTheObjectAfreshEachCall) {
    FakeDispatch fake;
    fake.countWritten = 1;
    EXPECT_EQ(countOf(&fake), 1);
    fake.countWritten = 0;
    EXPECT_EQ(countOf(&fake), 0);
    EXPECT_EQ(fake.getTypeInfoCountCalls, 2);
}

TEST(TypeInfoCount, RefusesAnythingButALiveHandleWithTheArgumentError) {
    FakeDispatch fake;
    // A one-element array of a default Value, so an argument exists but holds nothing.
    const Value noArgument[1] = {};
    const Value number[] = {Value(42)};
    const Value nullHandle[] = {DispatchHandle{nullptr}};
    const Value text[] = {Value("Scripting.Dictionary")};
    // A good handle in second place is still refused: only the first argument is looked at.
    const Value handleSecond[] = {Value(), DispatchHandle{&fake}};
    const std::pair<const char*, runtime::Arguments> cases[] = {
        {"no argument", runtime::Arguments{}},
        {"nil argument", noArgument},
        {"number", number},
        {"null handle", nullHandle},
        {"text", text},
        {"handle not first", handleSecond},
    };
    for (const auto& [label, arguments] : cases) {
        SCOPED_TRACE(label);
        const auto error = runtime::recover([&] { reader::GETTYPEINFOCOUNT(arguments); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->severity, runtime::Severity::Error);
        EXPECT_EQ(error->subsystem, "WINOLE");
        EXPECT_EQ(error->genCode, 1);
        EXPECT_EQ(error->description, "Argument error");
        EXPECT_EQ(error->subCode, 1001);
        EXPECT_EQ(error->osCode, 0);
        EXPECT_EQ(error->operation, "GETTYPEINFOCOUNT");
        EXPECT_FALSE(error->canRetry);
        EXPECT_FALSE(error->canDefault);
        ASSERT_EQ(error->arguments.size(), arguments.size());
        // The error carries the arguments exactly as passed, in order.
        for (std::size_t i = 0; i < arguments.size(); ++i) EXPECT_EQ(error->arguments[i], arguments[i]);
    }
    EXPECT_EQ(fake.getTypeInfoCountCalls, 0);
}

// Arguments after the handle are neither checked nor used.
TEST(TypeInfoCount, FurtherArgumentsAreIgnored) {
    FakeDispatch fake;
    fake.countWritten = 1;
    const Value arguments[] = {DispatchHandle{&fake}, Value(5), Value("x")};
    EXPECT_EQ(reader::GETTYPEINFOCOUNT(arguments).number(), 1);
}

// Needs an OLE session on the thread before the class can be found by ProgID and created.
TEST(TypeInfoCount, ScriptingDictionaryUnderWineOffersOneTypeInformation) {
    testsupport::OleSession ole;
    ASSERT_TRUE(SUCCEEDED(ole.result()));
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(L"Scripting.Dictionary", &clsid), S_OK);
    runtime::ComPtr<IDispatch> dictionary;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(dictionary.put())),
              S_OK);
    EXPECT_EQ(countOf(dictionary.get()), 1);
}
