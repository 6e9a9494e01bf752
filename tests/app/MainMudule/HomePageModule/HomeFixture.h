// HomeFixture: the home tab's screens against the assembled fake service (ScreenFixture), with member 10001's home
// set to the catalogue's main one for every test.
#pragma once

#include "app/ScreenFixture.h"

class HomeFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        catalogue().setHomeSet(10001, "main");
    }

    static fakeservice::FakeCatalogue& catalogue() { return *services().catalogue; }
    static fakeservice::FakeBrandDetail& brandDetail() { return *services().brandDetail; }

    static void signIn(std::int64_t uid, int professionStatus, const std::string& brokerage = "128.50") {
        signInMember(uid, {{"profession_state", professionStatus}, {"brokerage", brokerage}});
    }
    static bool runUntil(const std::function<bool()>& done, double timeout = 10) {
        return RunLoop::main().runUntil(done, timeout);
    }
    static void settle(double seconds = 0.5) {
        (void)RunLoop::main().runUntil([] { return false; }, seconds);
    }
};
