/*
 * Loads the test COM server, creates each of its classes by ProgID, and checks that each behaves
 * as its table entry says. The checks cover which creation, type-info-count and type-info calls
 * fail or give null, and what shape the type information has. The fixture registers the server for
 * its lifetime with a log file of its own. The server writes a line to that log as each object is
 * created and released, so comparing the log text proves every object was let go exactly once. The
 * OleSession member is declared before the registration, so it is constructed first and destroyed
 * last.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include <windows.h>
#include <ole2.h>

#include "runtime/owner.h"
#include "tests/fixtures/test_server/test_server_classes.h"
#include "tests/support/com_session.h"
#include "tests/support/test_server_registration.h"

using runtime::ComPtr;
using testserver::Behaviour;

namespace {

// Registers the test server for the life of the fixture and points its log
// at a file of the fixture's own.
class TestServer : public ::testing::Test {
protected:
    // Stops the test at once if registration failed, naming the server DLL in the message.
    void SetUp() override { ASSERT_TRUE(server.registered()) << OLECLASSES_TEST_SERVER_DLL; }

    std::string log() const { return server.log(); }

    // Converts the ProgID to wide text for CLSIDFromProgID. If the lookup fails, result carries
    // that error and the returned pointer stays empty. Otherwise result is CoCreateInstance's
    // answer to a request for IDispatch directly.
    static ComPtr<IDispatch> create(const char* progId, HRESULT& result) {
        std::array<wchar_t, 64> wide{};
        MultiByteToWideChar(CP_ACP, 0, progId, -1, wide.data(), static_cast<int>(wide.size()));
        CLSID classId{};
        result = CLSIDFromProgID(wide.data(), &classId);
        ComPtr<IDispatch> object;
        if (SUCCEEDED(result)) {
            result = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                      reinterpret_cast<void**>(object.put()));
        }
        return object;
    }

    testsupport::OleSession ole;
    testsupport::RegisteredTestServer server{"oleclasses_test_server_test.log"};
};

// The parts of TYPEATTR that the tests compare.
struct Shape {
    WORD typeKind;
    UINT vars;
    UINT funcs;
};

Shape shapeOf(ITypeInfo& info) {
    TYPEATTR* attributes = nullptr;
    // 0xFFFF is a type kind that no expected value matches. The fields are copied out before
    // ReleaseTypeAttr, because the block must not be read after it is released.
    if (FAILED(info.GetTypeAttr(&attributes))) return {0xFFFF, 0, 0};
    const Shape shape{static_cast<WORD>(attributes->typekind), attributes->cVars, attributes->cFuncs};
    info.ReleaseTypeAttr(attributes);
    return shape;
}

std::string nameOf(ITypeInfo& info, MEMBERID id) {
    BSTR name = nullptr;
    if (FAILED(info.GetDocumentation(id, &name, nullptr, nullptr, nullptr)) || !name) return "?";
    // Each wide character is narrowed to a char, which keeps ASCII member names unchanged.
    std::string text(name, name + SysStringLen(name));
    SysFreeString(name);
    return text;
}

}  // namespace

TEST_F(TestServer, EveryClassIsCreatedByProgIdAndReleasedOnce) {
    for (const testserver::ClassEntry& entry : testserver::classes) {
        SCOPED_TRACE(entry.progId);
        HRESULT result = S_OK;
        ComPtr<IDispatch> object = create(entry.progId, result);
        // NoDispatch refuses IDispatch, so create fails with E_NOINTERFACE. A second creation that
        // asks for IUnknown must then succeed, which is why the log expects this class twice.
        if (entry.behaviour == Behaviour::NoDispatch) {
            EXPECT_EQ(result, E_NOINTERFACE);
            EXPECT_FALSE(object);
            ComPtr<IUnknown> unknown;
            CLSID classId{};
            std::array<wchar_t, 64> wide{};
            MultiByteToWideChar(CP_ACP, 0, entry.classId, -1, wide.data(), static_cast<int>(wide.size()));
            ASSERT_EQ(CLSIDFromString(wide.data(), &classId), S_OK);
            EXPECT_EQ(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                       reinterpret_cast<void**>(unknown.put())),
                      S_OK);
            continue;
        }
        // The class reports success yet hands back no pointer, and COM returns S_OK as it is.
        if (entry.behaviour == Behaviour::DispatchNull) {
            EXPECT_EQ(result, S_OK) << "COM passes the class's answer on";
            EXPECT_FALSE(object);
            continue;
        }
        ASSERT_EQ(result, S_OK);
        ASSERT_TRUE(object);

        // The count starts at 99 so an untouched value would show. CountFails expects 1 here, so
        // its failing call must still write 1.
        UINT count = 99;
        const HRESULT countResult = object->GetTypeInfoCount(&count);
        const UINT expectedCount = entry.behaviour == Behaviour::Count0 ? 0 : entry.behaviour == Behaviour::Count2 ? 2 : 1;
        EXPECT_EQ(countResult, entry.behaviour == Behaviour::CountFails ? E_FAIL : S_OK);
        EXPECT_EQ(count, expectedCount);

        ComPtr<ITypeInfo> info;
        const HRESULT infoResult = object->GetTypeInfo(0, 0, info.put());
        // These two behaviours end the entry after GetTypeInfo, and in both no pointer may come
        // back.
        if (entry.behaviour == Behaviour::TypeInfoFails || entry.behaviour == Behaviour::TypeInfoNull) {
            EXPECT_EQ(infoResult, entry.behaviour == Behaviour::TypeInfoFails ? E_FAIL : S_OK);
            EXPECT_FALSE(info);
            continue;
        }
        ASSERT_EQ(infoResult, S_OK);
        const Shape shape = shapeOf(*info.get());
        // Neither is an interface with no members. VarsOnly and FailVar are records with 3
        // variables, and FuncsOnly and FailFunc are interfaces with 4 functions. Every other class
        // is a dispatch type with 2 variables and 9 functions.
        switch (entry.behaviour) {
        case Behaviour::Neither:
            EXPECT_EQ(shape.typeKind, TKIND_INTERFACE);
            EXPECT_EQ(shape.vars + shape.funcs, 0u);
            break;
        case Behaviour::VarsOnly:
        case Behaviour::FailVar:
            EXPECT_EQ(shape.typeKind, TKIND_RECORD);
            EXPECT_EQ(shape.vars, 3u);
            EXPECT_EQ(shape.funcs, 0u);
            break;
        case Behaviour::FuncsOnly:
        case Behaviour::FailFunc:
            EXPECT_EQ(shape.typeKind, TKIND_INTERFACE);
            EXPECT_EQ(shape.vars, 0u);
            EXPECT_EQ(shape.funcs, 4u);
            break;
        default:
            EXPECT_EQ(shape.typeKind, TKIND_DISPATCH);
            EXPECT_EQ(shape.vars, 2u);
            EXPECT_EQ(shape.funcs, 9u) << "IDispatch's seven in front of Show and Move";
            break;
        }
    }
    // Every object has been let go by now.
    std::string expected;
    // Each object is released when its loop pass ends, so the log holds a created/released pair
    // per class in table order. NoDispatch adds a second pair: one for the refused IDispatch
    // attempt and one for the IUnknown object.
    for (const testserver::ClassEntry& entry : testserver::classes) {
        expected += std::string(entry.progId) + " created\n";
        expected += std::string(entry.progId) + " released\n";
        if (entry.behaviour == Behaviour::NoDispatch) {
            expected += std::string(entry.progId) + " created\n";
            expected += std::string(entry.progId) + " released\n";
        }
    }
    EXPECT_EQ(log(), expected);
}

TEST_F(TestServer, DescriptionsAreRealAndTheWrappersFailAtTheirIndex) {
    HRESULT result = S_OK;
    {
        ComPtr<IDispatch> object = create("OleClassesTest.FailVar", result);
        ASSERT_EQ(result, S_OK);
        ComPtr<ITypeInfo> info;
        ASSERT_EQ(object->GetTypeInfo(0, 0, info.put()), S_OK);
        std::string names;
        // Index 0 gives Zulu, index failingIndex fails and adds "(fails)" with no space, and index
        // 2 gives Bravo. That yields "Zulu (fails)Bravo " only when failingIndex is 1.
        for (UINT i = 0; i < 3; ++i) {
            VARDESC* description = nullptr;
            const HRESULT got = info->GetVarDesc(i, &description);
            if (got != S_OK) {
                names += "(fails)";
                EXPECT_EQ(i, testserver::failingIndex);
                continue;
            }
            names += nameOf(*info.get(), description->memid) + " ";
            info->ReleaseVarDesc(description);
        }
        EXPECT_EQ(names, "Zulu (fails)Bravo ");
    }
    {
        ComPtr<IDispatch> object = create("OleClassesTest.FailFunc", result);
        ASSERT_EQ(result, S_OK);
        ComPtr<ITypeInfo> info;
        ASSERT_EQ(object->GetTypeInfo(0, 0, info.put()), S_OK);
        std::string names;
        for (UINT i = 0; i < 4; ++i) {
            FUNCDESC* description = nullptr;
            if (info->GetFuncDesc(i, &description) != S_OK) {
                names += "(fails) ";
                continue;
            }
            names += nameOf(*info.get(), description->memid) + "/" + std::to_string(description->cParams) + " ";
            info->ReleaseFuncDesc(description);
        }
        // Index 1 fails. The property get and put both carry the name Name, and each takes one
        // parameter.
        EXPECT_EQ(names, "Reset/0 (fails) Name/1 Name/1 ");
    }
    {
        ComPtr<IDispatch> object = create("OleClassesTest.Both", result);
        ASSERT_EQ(result, S_OK);
        ComPtr<ITypeInfo> info;
        ASSERT_EQ(object->GetTypeInfo(0, 0, info.put()), S_OK);
        std::string names;
        for (UINT i = 0; i < 9; ++i) {
            FUNCDESC* description = nullptr;
            if (info->GetFuncDesc(i, &description) != S_OK) { names += "(fails) "; continue; }
            names += nameOf(*info.get(), description->memid) + " ";
            info->ReleaseFuncDesc(description);
        }
        // The nine functions start with the seven inherited from IUnknown and IDispatch, with Show
        // and Move last.
        EXPECT_EQ(names, "QueryInterface AddRef Release GetTypeInfoCount GetTypeInfo GetIDsOfNames Invoke Show Move ");
    }
}

TEST_F(TestServer, AReleaseTooManyIsLoggedAsAnError) {
    HRESULT result = S_OK;
    ComPtr<IDispatch> object = create("OleClassesTest.Count0", result);
    ASSERT_EQ(result, S_OK);
    // detach takes the reference out of the ComPtr so it will not release it again. The first
    // Release brings the count to 0 and logs "released". The second logs the error line and still
    // returns 0.
    IDispatch* const raw = object.detach();
    EXPECT_EQ(raw->Release(), 0u);
    EXPECT_EQ(raw->Release(), 0u);
    EXPECT_EQ(log(), "OleClassesTest.Count0 created\nOleClassesTest.Count0 released\n"
                     "OleClassesTest.Count0 released below zero\n");
}
