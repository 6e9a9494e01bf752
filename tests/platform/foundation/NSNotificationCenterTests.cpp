// The notification centre: matching, delivery on the poster's thread, and observers that end with their owner.
#include "foundation/NSNotificationCenter.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Registers callbacks with the shared centre and posts to them directly, recording what arrives in
// local variables. An observer is tied to an owner, which ends it when it dies, or to the token
// that addObserver() returns. Because posting calls the observers before it returns, the results
// can be checked on the next line.
class NSNotificationCenterTest : public ::testing::Test {
protected:
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    // The centre outlives the test, while the callbacks refer to the test's local variables, so
    // observers still tied to the owner must not stay registered.
    ~NSNotificationCenterTest() override { center.removeObserver(owner); }
};

TEST_F(NSNotificationCenterTest, DeliversMatchingNamesAndObjectsWithUserInfo) {
    auto sender = std::make_shared<std::string>("sender");
    auto other = std::make_shared<std::string>("other");
    std::vector<std::string> got;
    // Registered without an object, so it hears both posts. The second post carries no "k", and
    // the default makes that entry "any:".
    center.addObserver(owner, "ATTestNoti",
                       [&](const NSNotification& n) { got.push_back("any:" + n.userInfo.value("k", std::string())); });
    center.addObserver(owner, "ATTestNoti", sender, [&](const NSNotification& n) {
        got.push_back("sender:" + *n.object.as<std::string>());
        EXPECT_EQ(n.object.as<int>(), nullptr); // wrong type reads as null
    });
    center.addObserver(owner, "ATOtherNoti", [&](const NSNotification&) { got.push_back("other name"); });

    center.postNotificationName("ATTestNoti", sender, {{"k", "v"}});
    center.postNotificationName("ATTestNoti", other);
    // Within the first post the observers run in the order they were added. The second post, from
    // other, does not reach the one bound to sender.
    EXPECT_EQ(got, (std::vector<std::string>{"any:v", "sender:sender", "any:"}));
}

TEST_F(NSNotificationCenterTest, DeliversSynchronouslyOnThePostersThread) {
    std::thread::id deliveredOn;
    center.addObserver(owner, "ATThreadNoti", [&](const NSNotification&) { deliveredOn = std::this_thread::get_id(); });
    std::thread::id poster;
    // Joined before the comparison, so both ids are written by then. A callback that never ran
    // would leave deliveredOn at its default value, which equals no running thread's id.
    std::thread([&] {
        poster = std::this_thread::get_id();
        center.postNotificationName("ATThreadNoti");
    }).join();
    EXPECT_EQ(deliveredOn, poster);
}

TEST_F(NSNotificationCenterTest, ObserverEndsWithItsOwnerAndRemovalTakesEffectMidPost) {
    int calls = 0;
    auto shortLived = std::make_shared<int>(1);
    // Declared ahead of the callback that captures it by reference and filled in afterwards; the
    // callback reads it only when the post runs.
    NSNotificationToken second;
    // Counts are compared with this starting value, since the shared centre may already hold other
    // observers.
    const std::size_t before = center.observerCount();
    center.addObserver(shortLived, "ATLifeNoti", [&](const NSNotification&) { ++calls; });
    center.addObserver(owner, "ATLifeNoti", [&](const NSNotification&) {
        ++calls;
        center.removeObserver(second); // removed while this post is running: not called
    });
    second = center.addObserver(owner, "ATLifeNoti", [&](const NSNotification&) { calls += 100; });
    EXPECT_EQ(center.observerCount(), before + 3);

    shortLived.reset();
    center.postNotificationName("ATLifeNoti");
    // Only the middle observer ran: the one whose owner died would have made it 2, and the removed
    // one would have added 100.
    EXPECT_EQ(calls, 1);
    // Of the three added, the post cleared the dead owner's observer and the callback removed the
    // second.
    EXPECT_EQ(center.observerCount(), before + 1);

    center.removeObserver(owner);
    center.postNotificationName("ATLifeNoti");
    EXPECT_EQ(calls, 1);
}

// The allocator hands a freed object's address to the next object of its size: two lives of one slot stand for that.
TEST_F(NSNotificationCenterTest, AnObserverOfADeadObjectIsNotCalledForTheNextObjectAtItsAddress) {
    int slot = 0;
    std::vector<int> got;
    // The deleter does nothing because slot is a local variable. Each shared_ptr still has a
    // lifetime of its own, so first and second share an address but not an identity.
    auto first = std::shared_ptr<int>(&slot, [](int*) {});
    center.addObserver(owner, "ATObjectLifeNoti", first, [&](const NSNotification&) { got.push_back(1); });
    center.postNotificationName("ATObjectLifeNoti", first);
    first.reset();
    auto second = std::shared_ptr<int>(&slot, [](int*) {});
    center.addObserver(owner, "ATObjectLifeNoti", second, [&](const NSNotification&) { got.push_back(2); });
    center.postNotificationName("ATObjectLifeNoti", second);
    // Matching by address alone would call the first observer again and give 1, 1, 2.
    EXPECT_EQ(got, (std::vector<int>{1, 2}));
}

TEST_F(NSNotificationCenterTest, OwnerlessObserverLivesUntilItsTokenIsRemoved) {
    int calls = 0;
    // An empty owner is not treated as one that has died. The fixture's cleanup goes by owner, so
    // this observer has to be removed through its token.
    auto token = center.addObserver({}, "ATTokenNoti", [&](const NSNotification&) { ++calls; });
    center.postNotificationName("ATTokenNoti");
    center.removeObserver(token);
    center.postNotificationName("ATTokenNoti");
    EXPECT_EQ(calls, 1);
}

} // namespace
