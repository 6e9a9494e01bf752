// ReportFixture: the report screens against the assembled fake service (HomeFixture), with the report book reset to
// its seed before every test, the uploader pointed at the fake HTTP server, a contacts file and a camera folder in
// the sandbox, and helpers that find screens and rows and type the way a person does.
#pragma once

#include "app/MainMudule/HomePageModule/HomeFixture.h"

#include "Classes/Network/ATUdpFileTaskManager.h"
#include "MainMudule/HomePageModule/Model/ATBrandChooseStoreListItem.h"
#include "MainMudule/HomePageModule/Model/ATHomePageBrandItem.h"
#include "MainMudule/HomePageModule/Model/ATRecommendListItem.h"
#include "MainMudule/HomePageModule/Report/ATReportNotifications.h"
#include "contacts/CNContact.h"
#include "foundation/NSNotificationCenter.h"
#include "packages/hud/ProgressHUD.h"
#include "uikit/controllers/UIImagePickerController.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UITextField.h"
#include "uikit/controls/UITextView.h"

#include <fstream>

class ReportFixture : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        book().reset();
        http().clearUploadFailure();
        for (const char* list : {"QUILLORY_FILE_SERVERS_A", "QUILLORY_FILE_SERVERS_B", "QUILLORY_FILE_SERVERS_C",
                                 "QUILLORY_FILE_SERVERS_TEST"})
            setenv(list, http().fileServerList().c_str(), 1);
        ATUdpFileTaskManager::shared()->setupWithProjectType(3, 0);
        CNContactStore::setStorePath(sandbox.path("contacts.vcf"));
        UIImagePickerController::setCameraFolder(sandbox.path("Camera"));
        UIImagePickerController::setCameraAuthorizationStatus(AVAuthorizationStatus::authorized);
    }
    void TearDown() override {
        CNContactStore::setStorePath(std::nullopt);
        UIImagePickerController::setCameraFolder(std::nullopt);
        HomeFixture::TearDown();
    }

    static std::shared_ptr<ATRecommendListItem> reportWithId(const std::string& id) {
        auto r = std::make_shared<ATRecommendListItem>();
        r->reportId = id;
        return r;
    }
    static std::shared_ptr<ATHomePageBrandItem> brandWithId(const std::string& id) {
        auto b = std::make_shared<ATHomePageBrandItem>();
        b->brandId = id;
        return b;
    }
    static std::shared_ptr<ATBrandChooseStoreListItem> storeWithId(const std::string& id) {
        auto s = std::make_shared<ATBrandChooseStoreListItem>();
        s->sellerId = id;
        return s;
    }
    static fakeservice::FakeReportBook& book() { return *services().reports; }

    void writeContacts(const std::string& vcf) { std::ofstream(sandbox.path("contacts.vcf"), std::ios::binary) << vcf; }
    // The top screen of the navigation stack, as T.
    template <class T>
    std::shared_ptr<T> top() const {
        return nav ? std::dynamic_pointer_cast<T>(nav->topViewController()) : nullptr;
    }
    // The screen presented over the stack (through its navigation container), as T.
    template <class T>
    std::shared_ptr<T> presented() const {
        auto p = shell ? shell->presentedViewController() : nullptr;
        if (auto n = std::dynamic_pointer_cast<UINavigationController>(p))
            return std::dynamic_pointer_cast<T>(n->topViewController());
        return std::dynamic_pointer_cast<T>(p);
    }
    // The screen pushed over a plain root page, as the app's stacks show it (the tab bar hidden).
    void open(const std::shared_ptr<UIViewController>& screen) {
        show(std::make_shared<UIViewController>());
        nav->pushViewController(screen, false);
        window->layoutIfNeeded();
    }
    // A tap where a person taps, then the time its animations take.
    void tap(const UIView& view) {
        window->layoutIfNeeded();
        touch.tap(centre(view));
        pass(0.6);
    }
    void pass(double seconds) {
        clock.advance(seconds);
        settle(0.05);
    }
    // Taps a field and types into it as the keyboard does.
    void typeInto(UIView& field, const std::string& text) {
        tap(field);
        if (auto* f = dynamic_cast<UITextField*>(&field))
            f->insertText(text);
        else if (auto* v = dynamic_cast<UITextView*>(&field))
            v->insertText(text);
        pass(0.1);
    }
    // The text of the HUD showing on the view ("" when none).
    static std::string hudText(const std::shared_ptr<UIView>& view) {
        auto hud = view ? ProgressHUD::HUDForView(*view) : nullptr;
        if (!hud || hud->isHidden())
            return {};
        const std::string label = hud->label() ? hud->label()->text() : std::string();
        return label.empty() && hud->detailsLabel() ? hud->detailsLabel()->text() : label;
    }
    // The parameters of the last request of `method`.
    static nlohmann::json lastSent(const std::string& method) {
        auto all = sent(method);
        return all.empty() ? nlohmann::json() : all.back();
    }
    // Counts a notification's posts while the counter lives.
    struct PostCounter {
        explicit PostCounter(const char* name) {
            NSNotificationCenter::defaultCenter().addObserver(std::weak_ptr<const void>(owner), name,
                                                              [this](const NSNotification&) { ++count; });
        }
        std::shared_ptr<int> owner = std::make_shared<int>(0);
        int count = 0;
    };
};
