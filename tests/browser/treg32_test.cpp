/*
 * Tests how kit::TREG32 opens a key: first with all access, in the 64-bit view when the WOW64
 * probe says so, and, if that open fails, again with read access only. Two seams stand in for the
 * probe and RegOpenKeyExA, so each test records every access mask tried and can refuse the first
 * try. SetUp resets the static seam state and installs the seams. TearDown passes nullptr for
 * both, and nullptr for the probe brings back the real question, as the last test relies on. The
 * keys are written into both registry views so that any try can find them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/treg32.h"
#include "tests/support/registry_fixture.h"

using kit::TREG32;
using testsupport::ClassRootFixture;

namespace {

constexpr REGSAM allAccess64 = 0xF013F;
constexpr REGSAM allAccess = 0xF003F;
constexpr REGSAM readAccess = 0x20019;

// What the seams saw and what they answer.
struct Seams {
    // Static members let plain function pointers reach the recorded state without any capture.
    static inline std::vector<REGSAM> masksTried;
    static inline int probeCalls = 0;
    static inline bool wow64 = false;
    static inline bool refuseFirstTry = false;

    static bool probe() {
        ++probeCalls;
        return wow64;
    }
    // Has RegOpenKeyExA's signature so it can stand in for it. With refuseFirstTry set, only the
    // first call after masksTried is cleared is refused, and every later call goes to the real
    // function.
    static LONG WINAPI open(HKEY root, LPCSTR path, DWORD options, REGSAM access, PHKEY result) {
        masksTried.push_back(access);
        if (refuseFirstTry && masksTried.size() == 1) return ERROR_ACCESS_DENIED;
        return RegOpenKeyExA(root, path, options, access, result);
    }
};

class Treg32 : public ::testing::Test {
protected:
    void SetUp() override {
        Seams::masksTried.clear();
        Seams::probeCalls = 0;
        Seams::wow64 = false;
        Seams::refuseFirstTry = false;
        TREG32::setWow64Probe(&Seams::probe);
        TREG32::setOpenKeyFunction(&Seams::open);
        for (ClassRootFixture* view : {&view64, &view32}) {
            view->setText(path, "", "server.dll");
            view->setText(namedOnlyPath, "ThreadingModel", "Apartment");
        }
    }
    void TearDown() override {
        TREG32::setWow64Probe(nullptr);
        TREG32::setOpenKeyFunction(nullptr);
    }

    std::string readDefault(const std::string& keyPath) {
        // New opens the key, and Get("") reads its default value.
        TREG32 key = TREG32::New(HKEY_CLASSES_ROOT, keyPath);
        std::string value = key.Get("");
        key.Close();
        return value;
    }

    // The keys are in both registry views, so that each try finds them
    // whether the process is a 64-bit one or a 32-bit one under WOW64.
    ClassRootFixture view64{KEY_WOW64_64KEY};
    ClassRootFixture view32{KEY_WOW64_32KEY};
    const std::string path = "CLSID\\{0C1A55F0-0000-4000-8000-000000000101}\\InprocServer32";
    const std::string namedOnlyPath = "CLSID\\{0C1A55F0-0000-4000-8000-000000000102}\\InprocServer32";
    const std::string missingPath = "CLSID\\{0C1A55F0-0000-4000-8000-000000000103}\\InprocServer32";
};

}  // namespace

TEST_F(Treg32, UnderWow64TheFirstTryAsksForAllAccessInThe64BitView) {
    Seams::wow64 = true;
    EXPECT_EQ(readDefault(path), "server.dll");
    EXPECT_EQ(Seams::masksTried, (std::vector<REGSAM>{allAccess64}));
}

TEST_F(Treg32, OutsideWow64TheFirstTryAsksForAllAccessWithoutAView) {
    EXPECT_EQ(readDefault(path), "server.dll");
    EXPECT_EQ(Seams::masksTried, (std::vector<REGSAM>{allAccess}));
}

TEST_F(Treg32, AFailedFirstTryFallsBackToReadingInTheOwnView) {
    for (const bool wow64 : {true, false}) {
        SCOPED_TRACE(wow64 ? "under WOW64" : "outside WOW64");
        // Clearing the record in each pass makes the refusal apply to the first try of that pass.
        Seams::masksTried.clear();
        Seams::wow64 = wow64;
        Seams::refuseFirstTry = true;
        EXPECT_EQ(readDefault(path), "server.dll") << "the value comes through the second key";
        EXPECT_EQ(Seams::masksTried, (std::vector<REGSAM>{wow64 ? allAccess64 : allAccess, readAccess}));
    }
}

TEST_F(Treg32, AKeyThatOpensIsTheOnlyOneRead) {
    Seams::wow64 = true;
    // The key opens on the first try but has no default value. Get("") gives "", and no second
    // open follows: only a failed open leads to the read-only try.
    EXPECT_EQ(readDefault(namedOnlyPath), "") << "no default value, and no second try";
    EXPECT_EQ(Seams::masksTried, (std::vector<REGSAM>{allAccess64}));
}

TEST_F(Treg32, AMissingKeyIsTriedTwiceAndReadsAsEmpty) {
    TREG32 key = TREG32::New(HKEY_CLASSES_ROOT, missingPath);
    // The probe answers no by default, so both tries are made without a view, and nError keeps the
    // error of the last open. Get on a key that never opened gives "".
    EXPECT_EQ(key.nError, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key.Get(""), "");
    key.Close();
    EXPECT_EQ(Seams::masksTried, (std::vector<REGSAM>{allAccess, readAccess}));
}

TEST_F(Treg32, AsksTheWow64QuestionAnewForEachObject) {
    Seams::wow64 = true;
    readDefault(path);
    Seams::wow64 = false;
    readDefault(path);
    // Two objects mean two probe calls, so the answer is not kept between objects. Each object's
    // first mask follows the answer it got.
    EXPECT_EQ(Seams::probeCalls, 2);
    EXPECT_EQ(Seams::masksTried, (std::vector<REGSAM>{allAccess64, allAccess}));
}

TEST_F(Treg32, TheRealQuestionSaysNoForA64BitProcessAndYesForA32BitOneOn64BitWindows) {
    // The real probe is put back while the open seam still records. A 64-bit build must record
    // allAccess and a 32-bit one allAccess64.
    TREG32::setWow64Probe(nullptr);
    EXPECT_EQ(readDefault(path), "server.dll");
    EXPECT_EQ(Seams::masksTried, (std::vector<REGSAM>{sizeof(void*) == 8 ? allAccess : allAccess64}));
}
