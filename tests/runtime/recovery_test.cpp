#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "runtime/recovery.h"

using runtime::ErrorRouting;
using runtime::ErrorRoutingScope;
using runtime::recover;
using runtime::RuntimeError;

namespace {

RuntimeError testError(int subCode) { return runtime::argumentError("TEST", subCode, "test", {}); }

// What the test handler throws, so that a test sees the handler was reached.
struct HandlerReached {
    int subCode;
};

void throwingHandler(const RuntimeError& error) { throw HandlerReached{error.subCode}; }

// Installs the throwing handler for one test and puts the previous one back.
class Recovery : public ::testing::Test {
protected:
    void SetUp() override { previous_ = runtime::setErrorHandler(&throwingHandler); }
    void TearDown() override { runtime::setErrorHandler(previous_); }

private:
    runtime::ErrorHandler previous_ = nullptr;
};

}  // namespace

TEST_F(Recovery, CatchesAnErrorRaisedInsideAndEndsTheBodyThere) {
    bool after = false;
    const auto error = recover([&] {
        runtime::raise(testError(7));
        after = true;
    });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->subCode, 7);
    EXPECT_EQ(error->description, "Argument error");
    EXPECT_FALSE(after);
    EXPECT_FALSE(runtime::insideRecovery());
}

TEST_F(Recovery, BodyWithoutErrorGivesNothing) {
    int runs = 0;
    EXPECT_FALSE(recover([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
}

TEST_F(Recovery, ErrorsOutsideTheBlockGoToTheHandler) {
    EXPECT_FALSE(recover([] {}));
    try {
        runtime::raise(testError(3));
        FAIL() << "raise came back";
    } catch (const HandlerReached& reached) {
        EXPECT_EQ(reached.subCode, 3);
    }
}

TEST_F(Recovery, NestedBlocksEachCatchTheirOwn) {
    std::optional<RuntimeError> inner;
    const auto outer = recover([&] {
        inner = recover([] { runtime::raise(testError(1)); });
        runtime::raise(testError(2));  // after the inner block: the outer one catches it
    });
    ASSERT_TRUE(inner);
    ASSERT_TRUE(outer);
    EXPECT_EQ(inner->subCode, 1);
    EXPECT_EQ(outer->subCode, 2);
}

TEST_F(Recovery, HandlerRoutingInsideABlockSendsErrorsToTheHandler) {
    // A callback run under Handler routing is not caught by a block further
    // out; a block opened inside that callback catches again.
    int reachedSubCode = 0;
    std::optional<RuntimeError> innermost;
    try {
        recover([&] {
            ErrorRoutingScope callback(ErrorRouting::Handler);
            EXPECT_FALSE(runtime::insideRecovery());
            innermost = recover([] { runtime::raise(testError(5)); });
            runtime::raise(testError(6));
        });
    } catch (const HandlerReached& reached) {
        reachedSubCode = reached.subCode;
    }
    ASSERT_TRUE(innermost);
    EXPECT_EQ(innermost->subCode, 5);
    EXPECT_EQ(reachedSubCode, 6);
    EXPECT_FALSE(runtime::insideRecovery()) << "the routing is undone when the body unwinds";
}

TEST_F(Recovery, OtherExceptionsPassThrough) {
    EXPECT_THROW(recover([] { throw std::logic_error("not a run-time error"); }), std::logic_error);
    EXPECT_FALSE(runtime::insideRecovery());
}
