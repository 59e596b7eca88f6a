/*
 * Tests CREATEOBJECT and the lazy OLE initialisation behind it. For the whole suite, three class
 * objects are registered in this process and four ProgIDs are mapped to them under
 * HKEY_CLASSES_ROOT: one yields a reference-counted fake dispatch, one an object with only
 * IUnknown, and one answers S_OK with no object. Tests feed names that should create an object and
 * names that should raise, and check that AutomationObject holds and releases one reference.
 * Another test registers a separate server program; the last runs on fresh threads to see whether
 * OLE is undone only when CREATEOBJECT started it.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>

#include "runtime/automation.h"
#include "runtime/recovery.h"
#include "tests/fixtures/local_server/local_server.h"
#include "tests/support/fake_dispatch.h"
#include "tests/support/registry_fixture.h"

using runtime::AutomationObject;
using runtime::CREATEOBJECT;
using namespace std::string_literals;

namespace {

// Classes that live in this test process, registered with COM for the
// length of the suite: one hands out an object whose references the test
// counts, the other an object without IDispatch.
const CLSID kCountedClassId = {0x8888ed04, 0xbcaf, 0x4f80, {0x9c, 0x1b, 0xfb, 0xd9, 0x06, 0x2a, 0xfd, 0xe0}};
const CLSID kNoDispatchClassId = {0x58c07787, 0x875b, 0x40f9, {0xb7, 0x43, 0x29, 0xe8, 0x72, 0x99, 0xe4, 0x5c}};
// The class whose factory returns S_OK yet gives back no object.
const CLSID kNothingClassId = {0x3f6b2a10, 0x5c1e, 0x4d7a, {0x8e, 0x21, 0x6a, 0x0c, 0x93, 0x4b, 0x17, 0xd2}};
const std::string kCountedProgId = "Oleclasses.RuntimeTest.Counted";
const std::string kNoDispatchProgId = "Oleclasses.RuntimeTest.NoDispatch";
const std::string kNothingProgId = "Oleclasses.RuntimeTest.Nothing";
// Exactly 40 characters, as checked at the start of the first test; a ProgID that fills its field
// with no zero character.
const std::string kFortyCharacterProgId = "Oleclasses.RuntimeTest.FortyCharacters.1";
// The text form of a class identifier, used whole as a name and, cut short, as a bad one.
const std::string kScriptingDictionaryClassId = "{EE09B103-97E0-11CF-978F-00A02463E06F}";

// Only IUnknown.
class PlainUnknown : public IUnknown {
public:
    // Only IUnknown is offered, so any request for IDispatch fails with E_NOINTERFACE.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (iid != IID_IUnknown) return E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    // The count starts at 1 for the test's own hold; Release never frees anything, since the
    // object is static.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    ULONG references = 1;
};

// A class object that hands out one object that the test owns.
class ClassObject : public IClassFactory {
public:
    // Holds the object without owning it; every creation hands out that same object.
    explicit ClassObject(IUnknown* object) : object_(object) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    // Fixed counts: the class object is static and is never freed.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // Aggregation is refused. Otherwise the held object is asked for the requested interface,
    // which adds one reference to it when that interface is supported.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        return object_->QueryInterface(iid, out);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    IUnknown* object_;
};

// A class object that breaks COM's rules: it answers S_OK and hands out no object.
class NothingClassObject : public ClassObject {
public:
    // CreateInstance is overridden below, so the null object is never queried.
    NothingClassObject() : ClassObject(nullptr) {}
    // Answers success with a null pointer; the cases expect CREATEOBJECT to report E_NOINTERFACE
    // for it.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID, void** out) override {
        *out = nullptr;
        return S_OK;
    }
};

std::string classIdText(const CLSID& classId) {
    // A GUID in braces takes 39 wide characters with its terminator, so 64 is room enough.
    wchar_t wide[64];
    StringFromGUID2(classId, wide, 64);
    char text[64];
    // A length of -1 converts up to and including the terminating zero.
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

// ProgID -> CLSID in the test prefix. Written under HKEY_CLASSES_ROOT
// itself: Wine's CLSIDFromProgID does not look under the user's
// Software\Classes.
void mapProgId(const std::string& progId, const CLSID& classId) {
    // The key "<ProgID>\CLSID" gets the class identifier text as its default value.
    const std::string path = progId + "\\CLSID";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::string value = classIdText(classId);
    // REG_SZ data includes its terminating zero, hence the extra byte.
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

void unmapProgId(const std::string& progId) {
    // Removes the ProgID key together with its CLSID subkey.
    RegDeleteTreeA(HKEY_CLASSES_ROOT, progId.c_str());
}

std::optional<runtime::RuntimeError> creationError(const std::string& name) {
    // Gives nothing when the object was created; a created object is dropped again when the lambda
    // ends.
    return runtime::recover([&] { CREATEOBJECT(name); });
}

// HRESULT of a probe: S_OK when the thread had no COM, S_FALSE when it had.
HRESULT probeComOnThisThread() {
    // S_FALSE means COM was already there in this mode; any success is undone at once, so the
    // probe leaves the thread as it found it.
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(result)) CoUninitialize();
    return result;
}

class Automation : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // COM must be running on the thread before class objects can be registered.
        runtime::ensureOleInitialized();
        CoRegisterClassObject(kCountedClassId, &countedClass, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                              &countedCookie);
        CoRegisterClassObject(kNoDispatchClassId, &noDispatchClass, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                              &noDispatchCookie);
        CoRegisterClassObject(kNothingClassId, &nothingClass, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                              &nothingCookie);
        // Two ProgIDs lead to the counted class, so both names create the same fake.
        mapProgId(kCountedProgId, kCountedClassId);
        mapProgId(kNothingProgId, kNothingClassId);
        mapProgId(kFortyCharacterProgId, kCountedClassId);
        mapProgId(kNoDispatchProgId, kNoDispatchClassId);
    }
    // Undoes setup in reverse: registry keys, then class objects, then the OLE initialisation.
    static void TearDownTestSuite() {
        unmapProgId(kCountedProgId);
        unmapProgId(kFortyCharacterProgId);
        unmapProgId(kNoDispatchProgId);
        unmapProgId(kNothingProgId);
        CoRevokeClassObject(countedCookie);
        CoRevokeClassObject(noDispatchCookie);
        CoRevokeClassObject(nothingCookie);
        runtime::uninitializeOle();
    }

    // Static, so the objects outlive every test; counted.references carries over between tests and
    // each test must leave it at 1.
    static inline testsupport::FakeDispatch counted;
    static inline PlainUnknown noDispatch;
    static inline ClassObject countedClass{&counted};
    static inline ClassObject noDispatchClass{&noDispatch};
    static inline DWORD countedCookie = 0;
    static inline DWORD noDispatchCookie = 0;
    static inline NothingClassObject nothingClass;
    static inline DWORD nothingCookie = 0;
};

}  // namespace

TEST_F(Automation, NamesThatCreateAnObject) {
    ASSERT_EQ(kFortyCharacterProgId.size(), 40u);
    // A zero character ends the name, so whatever follows it, blanks or other text, is ignored.
    const std::string cases[] = {
        "Scripting.Dictionary",
        "Scripting.Dictionary\0"s + std::string(19, ' '),  // a ProgID field: the blanks never reach the name
        "Scripting.Dictionary\0garbage"s,
        kScriptingDictionaryClassId,                       // a class identifier in text form
        kCountedProgId + '\0' + std::string(9, ' '),
        kFortyCharacterProgId,                             // no zero character: used whole
    };
    for (const std::string& name : cases) {
        std::optional<AutomationObject> object;
        const auto error = runtime::recover([&] { object.emplace(CREATEOBJECT(name)); });
        EXPECT_FALSE(error) << name.c_str() << ": " << (error ? error->report() : "");
        EXPECT_TRUE(object && object->hObj().pointer) << name.c_str();
    }
    // Each created object went out of scope at the end of its iteration, taking its reference with
    // it.
    EXPECT_EQ(counted.references, 1u);
}

TEST_F(Automation, NamesThatRaiseARunTimeError) {
    struct Case {
        std::string name;
        int subCode;
        HRESULT osCode;
    };
    // Blanks without a zero character stay part of the name and make it unknown, as does a
    // 39-character prefix of a ProgID. A name that cannot be turned into a class gives the
    // class-not-found sub-code. A well-formed but unregistered class, or an object without
    // IDispatch, gives the create-instance sub-code. Genus code and description are the same for
    // all.
    const Case cases[] = {
        {"No.Such.ProgId", runtime::kClassNotFoundSubCode, CO_E_CLASSSTRING},
        {"", runtime::kClassNotFoundSubCode, CO_E_CLASSSTRING},
        {"Scripting.Dictionary" + std::string(20, ' '), runtime::kClassNotFoundSubCode, CO_E_CLASSSTRING},
        {kFortyCharacterProgId.substr(0, 39), runtime::kClassNotFoundSubCode, CO_E_CLASSSTRING},
        {"{EE09B103-97E0-11CF-978F", runtime::kClassNotFoundSubCode, CO_E_CLASSSTRING},
        {"{00000000-0000-0000-0000-00000000BEEF}", runtime::kCreateInstanceSubCode, REGDB_E_CLASSNOTREG},
        {kNoDispatchProgId, runtime::kCreateInstanceSubCode, E_NOINTERFACE},
        {kNothingProgId, runtime::kCreateInstanceSubCode, E_NOINTERFACE},  // S_OK without an object
    };
    for (const Case& c : cases) {
        const auto error = creationError(c.name);
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->subsystem, runtime::kOleSubsystem);
        EXPECT_EQ(error->genCode, runtime::kGenericCreateError);
        EXPECT_EQ(error->description, "Cannot create the object");
        EXPECT_EQ(error->operation, "CREATEOBJECT");
        EXPECT_EQ(error->subCode, c.subCode) << c.name;
        EXPECT_EQ(error->osCode, static_cast<int>(c.osCode)) << c.name << std::hex << " " << error->osCode;
        ASSERT_EQ(error->arguments.size(), 1u);
        // The name is kept as given, trailing blanks included.
        EXPECT_EQ(error->arguments[0], runtime::Value(c.name));
    }
    EXPECT_EQ(noDispatch.references, 1u) << "the object without IDispatch was given back";
}

// A class served by a program of its own (LocalServer32, no in-process
// server), as an office application's objects are.
TEST_F(Automation, CreatesAnObjectThatAnotherProcessServes) {
    std::string server = OLECLASSES_LOCAL_SERVER_EXE;
    // The registry gets a Windows path; the quotes around it let a path with blanks through.
    std::replace(server.begin(), server.end(), '/', '\\');
    testsupport::ClassRootFixture registration;
    // Three keys tie things together: the program to start for the class, the class's ProgID, and
    // the class behind the ProgID.
    const std::string classKey = std::string("CLSID\\") + localserver::kClassId;
    registration.setText(classKey + "\\LocalServer32", "", "\"" + server + "\"");
    registration.setText(classKey + "\\ProgID", "", localserver::kProgId);
    registration.setText(std::string(localserver::kProgId) + "\\CLSID", "", localserver::kClassId);

    std::optional<AutomationObject> object;
    const auto error = runtime::recover([&] { object.emplace(CREATEOBJECT(localserver::kProgId)); });
    ASSERT_FALSE(error) << error->report();
    ASSERT_TRUE(object && object->hObj().pointer);
    UINT count = 0;
    // This call crosses into the server process through the returned pointer.
    EXPECT_EQ(object->hObj().pointer->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
}

TEST_F(Automation, HoldsOneReferenceAndReleasesItExactlyOnce) {
    // 1 is the test's own hold; creating adds one, giving 2.
    ASSERT_EQ(counted.references, 1u);
    {
        std::optional<AutomationObject> created;
        ASSERT_FALSE(runtime::recover([&] { created.emplace(CREATEOBJECT(kCountedProgId)); }));
        // Moving adds no reference, and destroying the moved-from object releases none, so the
        // count stays at 2.
        AutomationObject object = std::move(*created);
        created.reset();
        EXPECT_EQ(object.hObj().pointer, static_cast<IDispatch*>(&counted));
        EXPECT_EQ(counted.references, 2u);
        EXPECT_EQ(object.hObj().pointer, object.hObj().pointer);
        EXPECT_EQ(counted.references, 2u) << "hObj lends the handle without a reference";

        AutomationObject moved = std::move(object);
        EXPECT_EQ(moved.hObj().pointer, static_cast<IDispatch*>(&counted));
        EXPECT_EQ(counted.references, 2u);
    }
    // Leaving the scope released the one reference exactly once.
    EXPECT_EQ(counted.references, 1u);
}

TEST(OleInitialisation, LazyOnceAndUndoneOnlyWhenItWasOurs) {
    HRESULT afterOurs = E_FAIL;
    bool created = false;
    // A fresh thread starts without COM, so the first CREATEOBJECT on it is what initialises OLE.
    // Asking again adds nothing, so one undo leaves the probe finding no COM (S_OK).
    std::thread([&] {
        created = !runtime::recover([] { CREATEOBJECT("Scripting.Dictionary"); });
        runtime::ensureOleInitialized();
        runtime::uninitializeOle();  // one initialisation, one undo
        afterOurs = probeComOnThisThread();
    }).join();
    EXPECT_TRUE(created) << "the first creation initialises OLE";
    EXPECT_EQ(afterOurs, S_OK) << "OLE was left initialised";

    HRESULT afterTheirs = E_FAIL;
    std::thread([&] {
        // Here the thread initialises OLE itself first, so CREATEOBJECT's code does not count it
        // as its own and leaves it standing. The probe therefore sees S_FALSE, and the thread
        // undoes its own initialisation afterwards.
        const HRESULT theirs = OleInitialize(nullptr);
        runtime::ensureOleInitialized();
        runtime::uninitializeOle();
        afterTheirs = probeComOnThisThread();
        if (SUCCEEDED(theirs)) OleUninitialize();
    }).join();
    EXPECT_EQ(afterTheirs, S_FALSE) << "an initialisation that was not ours was undone";
}
