// MineFixture: the mine tab's pages against the fake service as the app assembles it (the home tests' fixture: one
// service per process, a fresh sandbox, the manual clock and a window per test), with the member book reset for
// every test and helpers to sign in as a member of the book, to find a view by its text and to type.
#pragma once

#include "app/MainMudule/HomePageModule/HomeFixture.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Shared/UIViewController+ATAdditions.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITextField.h"

class MineFixture : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        at_installScreenWideDefaults(); // presented pages full screen, as in the app
        // The book's "now" is the test's wall time, so today's records read as today on the pages.
        members().setClock([wall = std::int64_t(clock.wallNow())] { return wall; });
        members().reset();
    }
    void TearDown() override {
        members().setClock(nullptr);
        HomeFixture::TearDown();
    }
    static fakeservice::FakeMemberBook& members() { return *services().members; }

    // Signs in as a member of the book with the approved role; the pages' refresh brings the book's fields.
    void signInAs(std::int64_t uid) {
        if (ATAccountManager::currentAccount())
            ATAccountManager::exitAccount();
        ASSERT_TRUE(ATAccountManager::setupAccountInfo({{"uid", uid},
                                                        {"session_token", "token-" + std::to_string(uid)},
                                                        {"user_info", {{"profession_state", 2}}}}));
        ATUdpConfig::setupUid(std::uint64_t(uid));
        ASSERT_TRUE(refreshAccount());
    }
    bool refreshAccount() {
        bool done = false, ok = false;
        ATAccountManager::reqCurrentUserInfoComplicationBlock([&](bool applied) {
            done = true;
            ok = applied;
        });
        return runUntil([&] { return done; }) && ok;
    }

    // The first visible label or button in `root` (depth first) whose text is `text`.
    static std::shared_ptr<UIView> findText(const std::shared_ptr<UIView>& root, const std::string& text) {
        if (!root || root->isHidden())
            return nullptr;
        if (auto label = std::dynamic_pointer_cast<UILabel>(root); label && label->text() == text)
            return root;
        if (auto button = std::dynamic_pointer_cast<UIButton>(root);
            button && button->titleForState(UIControlStateNormal) == text)
            return root;
        for (const auto& child : root->subviews())
            if (auto found = findText(child, text))
                return found;
        return nullptr;
    }
    std::shared_ptr<UIView> onScreen(const std::string& text) {
        window->layoutIfNeeded();
        std::shared_ptr<UIView> root = strongSelf(static_cast<UIView*>(window.get()));
        return findText(root, text);
    }
    void tapText(const std::string& text) {
        auto view = onScreen(text);
        ASSERT_TRUE(view) << text;
        clock.advance(0.5);
        settle(0.05);
        touch.tap(centre(*view));
        settle(0.1);
    }
    void tapView(const std::shared_ptr<UIView>& view) {
        ASSERT_TRUE(view);
        clock.advance(0.5); // a person's taps are apart
        settle(0.05);
        window->layoutIfNeeded();
        touch.tap(centre(*view));
        settle(0.1);
    }
    // Taps the field (it becomes first responder) and types the text as a person would.
    void typeInto(const std::shared_ptr<UITextField>& field, const std::string& text) {
        tapView(field);
        ASSERT_TRUE(field->isFirstResponder());
        field->insertText(text);
        settle(0.1);
    }
    // Lets the HUD delays of `seconds` run out on the manual clock.
    void wait(double seconds) {
        clock.advance(seconds);
        settle(0.2);
    }
    std::string lastParam(const std::string& method, const std::string& key) {
        auto all = sent(method);
        return all.empty() ? std::string() : all.back().value(key, std::string("<none>"));
    }
};
