// Calls handed to the main thread, with and without waiting.
#include "Shared/NSObject+ATPerform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "foundation/RunLoop.h"

namespace {

struct Receiver {
    std::atomic<bool> ran{false};
    std::atomic<bool> onMain{false};
    std::string joined;
    void take(std::string a, const std::shared_ptr<int>& b) {
        joined = a + std::to_string(*b);
        onMain = RunLoop::isMainThread();
        ran = true;
    }
};

class PerformTest : public ::testing::Test {
protected:
    void SetUp() override { RunLoop::main(); } // this test thread is the main thread
    std::shared_ptr<Receiver> receiver_ = std::make_shared<Receiver>();
};

TEST_F(PerformTest, FromAnotherThreadRunsOnTheMainThreadWithBothArguments) {
    std::thread worker([receiver = receiver_] {
        performSelectorOnMainThread(receiver, &Receiver::take, std::string("n="), std::make_shared<int>(7), false);
    });
    worker.join();
    EXPECT_FALSE(receiver_->ran); // nothing runs before the main loop turns
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return receiver_->ran.load(); }));
    EXPECT_TRUE(receiver_->onMain);
    EXPECT_EQ(receiver_->joined, "n=7");
}

TEST_F(PerformTest, WaitingBlocksTheCallerUntilTheMainThreadRanIt) {
    std::atomic<bool> returned{false};
    std::thread worker([&, receiver = receiver_] {
        performSelectorOnMainThread(receiver, &Receiver::take, std::string("w"), std::make_shared<int>(1), true);
        EXPECT_TRUE(receiver->ran); // the call is done when the wait ends
        returned = true;
    });
    // The worker is released once the main loop has run the call.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return receiver_->ran.load(); }));
    worker.join();
    EXPECT_TRUE(returned);
    EXPECT_TRUE(receiver_->onMain);
}

TEST_F(PerformTest, OnTheMainThreadWaitingRunsAtOnceAndNotWaitingRunsNextTurn) {
    performSelectorOnMainThread(receiver_, &Receiver::take, std::string("a"), std::make_shared<int>(2), true);
    EXPECT_EQ(receiver_->joined, "a2");
    receiver_->ran = false;
    performSelectorOnMainThread(receiver_, &Receiver::take, std::string("b"), std::make_shared<int>(3), false);
    EXPECT_FALSE(receiver_->ran);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return receiver_->ran.load(); }));
    EXPECT_EQ(receiver_->joined, "b3");
}

TEST_F(PerformTest, KeepsTheReceiverAliveAndIgnoresAMissingOne) {
    std::weak_ptr<Receiver> weak = receiver_;
    performSelectorOnMainThread(receiver_, &Receiver::take, std::string("c"), std::make_shared<int>(4), false);
    receiver_.reset();
    EXPECT_FALSE(weak.expired()); // held by the pending call
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return weak.expired(); }));

    const std::shared_ptr<Receiver> none;
    performSelectorOnMainThread(none, &Receiver::take, std::string("d"), std::make_shared<int>(5), true);
    EXPECT_FALSE(RunLoop::main().runOnce()); // nothing was posted
}

} // namespace
