// The role choice page.
#include "LoginModule/ATRoleChooseController.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Database/ATAccountDBHelper.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "LoginModule/ATAccountManager.h"
#include "LoginModule/ATRoleChooseDoneController.h"
#include "Shared/ATCustomNavigationView.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/WeakSelf.h"
#include "uikit/UIImage.h"
#include "uikit/UINavigationController.h"
#include "uikit/UIScreen.h"

namespace {

std::string textOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    if (it->is_number_integer())
        return std::to_string(it->get<long long>());
    return {};
}

} // namespace

std::vector<ATRoleChooseItem> ATRoleChooseItem::listWithJson(const nlohmann::json& data) {
    std::vector<ATRoleChooseItem> list;
    if (!data.is_array())
        return list;
    for (const auto& element : data) {
        if (!element.is_object())
            continue;
        ATRoleChooseItem item{textOf(element, "role_id"),
                              textOf(element, "role_fid"),
                              textOf(element, "name"),
                              textOf(element, "state"),
                              {},
                              false};
        if (auto child = element.find("child"); child != element.end() && child->is_array())
            for (const auto& sub : *child)
                if (sub.is_object())
                    item.subList.push_back({textOf(sub, "role_id"), textOf(sub, "role_fid"), textOf(sub, "name"),
                                            textOf(sub, "state"), false});
        list.push_back(std::move(item));
    }
    return list;
}

std::string ATRoleChooseController::roleParameter(const std::vector<ATRoleChooseItem>& roles) {
    std::string out;
    for (const auto& role : roles) {
        if (role.isSelected)
            out += role.roleId + ",";
        for (const auto& sub : role.subList)
            if (sub.isSelected)
                out += sub.roleId + ",";
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

long ATRoleChooseController::subCodeOf(const std::optional<nlohmann::json>& data) {
    // Fail closed: an answer without data, like one without "sub_code", puts the roles under review.
    if (!data || !data->is_object() || !data->contains("sub_code"))
        return 1;
    const auto& code = (*data)["sub_code"];
    if (code.is_number_integer())
        return code.get<long>();
    if (code.is_string()) {
        const std::string text = code.get<std::string>();
        if (text.find_first_of("0123456789") == std::string::npos)
            return 1;
        return ATUdpNetwork::leadingInteger(text);
    }
    return 1;
}

void ATRoleChooseController::viewDidLoad() {
    view()->setBackgroundColor(UIColor::whiteColor());
    if (navigationController())
        navigationController()->setNavigationBarHidden(true, false);
    workYear_ = "1";
    requestRoleList();
}

void ATRoleChooseController::requestRoleList() {
    auto weak = weakSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.member.getUserRoleCfg", nlohmann::json::object(),
        [weak](unsigned status, std::int32_t, const std::optional<std::string>& message,
               const std::optional<nlohmann::json>& data) {
            auto self = weak.lock();
            if (!self)
                return;
            if (status != ATUdpNetwork::kStatusSuccess) {
                auto error = std::make_shared<UILabel>(self->view()->bounds());
                error->setText(message.value_or("网络异常") + "\n重新加载");
                error->setNumberOfLines(0);
                error->setTextAlignment(NSTextAlignment::center);
                error->setUserInteractionEnabled(true);
                self->errorView_ = error;
                self->view()->addSubview(error);
                return;
            }
            self->dataList_ = ATRoleChooseItem::listWithJson(data.value_or(nlohmann::json()));
            self->buildViews();
        });
}

void ATRoleChooseController::buildViews() {
    UIView& root = *view();
    const double width = UIScreen::mainScreen().bounds().size.width;
    const double height = UIScreen::mainScreen().bounds().size.height;
    auto weak = weakSelf(this);

    const double barHeight = ATHasHomeIndicatorInset() ? 88 : 64;
    auto bar = ATCustomNavigationView::initWithTitle("", 1);
    bar->setFrame(CGRectMake(0, 0, width, barHeight));
    bar->setupRightBtnWithNormalImage("btn_nav_close_black_normal", "btn_nav_close_black_high");
    bar->setDidClickRightBtnBlock([weak] {
        if (auto self = weak.lock())
            self->dismissViewControllerAnimated(true);
    });
    root.addSubview(bar);

    content_ = std::make_shared<UIView>(CGRectMake(0, barHeight, width, height - barHeight));
    root.addSubview(content_);
    auto title = std::make_shared<UILabel>(CGRectMake(22, 32, width - 44, 44));
    title->setText("Quillory需要知道您的工种/角色才能为您更好的服务，请选择您的角色：");
    title->setFont(UIFont::boldSystemFontOfSize(16));
    title->setTextColor(UIColor_textBlackColor());
    title->setNumberOfLines(0);
    content_->addSubview(title);

    double y = 32 + 44 + 15;
    for (std::size_t i = 0; i < dataList_.size(); ++i) {
        auto row = UIButton::buttonWithType(UIButtonType::custom);
        row->setFrame(CGRectMake(0, y + 54.0 * i, width, 54));
        row->setImage(UIImage::imageNamed("icon_commom_select_status_normal"), UIControlStateNormal);
        row->setImage(UIImage::imageNamed("icon_commom_select_status_selected"), UIControlStateSelected);
        row->setTitle("  " + dataList_[i].name, UIControlStateNormal);
        row->setTitleColor(UIColor_textBlackColor(), UIControlStateNormal);
        row->titleLabel()->setFont(UIFont::systemFontOfSize(16));
        row->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::left);
        row->setContentEdgeInsets(UIEdgeInsetsMake(0, 21, 0, 0));
        row->addAction(
            [weak, i](UIControl&) {
                if (auto self = weak.lock())
                    self->selectRoleAtIndex(i);
            },
            UIControlEventTouchUpInside);
        content_->addSubview(row);
        roleRows_.push_back(row);
    }
    y += 270 + 10;
    tagView_ = std::make_shared<UIView>(CGRectMake(22, y, width - 44, 28));
    tagView_->setHidden(true);
    content_->addSubview(tagView_);
    y += 28 + 20;

    auto yearsLabel = std::make_shared<UILabel>(CGRectMake(22, y + 12, 150, 20));
    yearsLabel->setText("您从事行业的年限：");
    yearsLabel->setFont(UIFont::systemFontOfSize(16));
    yearsLabel->setTextColor(UIColor_textBlackColor());
    content_->addSubview(yearsLabel);
    stepper_ = FGNumberStepper::initWithNumber(1, 1, [weak](FGNumberStepper&, int64_t value) {
        if (auto self = weak.lock())
            self->workYear_ = std::to_string(value);
    });
    stepper_->setFrame(CGRectMake(22 + 150 + 12, y, 156, 44));
    content_->addSubview(stepper_);
    y += 44 + 42;

    auto inviteLabel = std::make_shared<UILabel>(CGRectMake(22, y, width - 44, 20));
    inviteLabel->setText("请输入Quillory邀请码(选填)");
    inviteLabel->setFont(UIFont::boldSystemFontOfSize(16));
    inviteLabel->setTextColor(UIColor_textBlackColor());
    content_->addSubview(inviteLabel);
    inviteField_ = std::make_shared<UITextField>(CGRectMake(22, y + 40, width - 44, 50));
    inviteField_->setPlaceholder("邀请码");
    inviteField_->textAlignment = NSTextAlignment::center;
    inviteField_->setFont(UIFont::boldSystemFontOfSize(24));
    inviteField_->layer().setBorderWidth(1);
    inviteField_->layer().setBorderColor(UIColor_mainColor());
    inviteField_->layer().setCornerRadius(25);
    content_->addSubview(inviteField_);

    const double bottom = ATHasHomeIndicatorInset() ? 46 : 12;
    nextBtn_ = ATGradientButton::create(CGRectMake(22, height - bottom - 50, width - 44, 50));
    nextBtn_->setTitle("下一步", UIControlStateNormal);
    nextBtn_->setMCornerRadius(25);
    nextBtn_->setEnabled(false);
    nextBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->commitHandle();
        },
        UIControlEventTouchUpInside);
    root.addSubview(nextBtn_);
}

void ATRoleChooseController::refreshRows() {
    for (std::size_t i = 0; i < roleRows_.size() && i < dataList_.size(); ++i)
        roleRows_[i]->setSelected(dataList_[i].isSelected);
}

void ATRoleChooseController::refreshTags() {
    for (auto& tag : tagButtons_)
        tag->removeFromSuperview();
    tagButtons_.clear();
    if (subRoleIndex_ < 0 || !tagView_)
        return;
    const auto& subs = dataList_[subRoleIndex_].subList;
    double x = 0;
    auto weak = weakSelf(this);
    for (std::size_t i = 0; i < subs.size(); ++i) {
        auto tag = UIButton::buttonWithType(UIButtonType::custom);
        const double w = 28 + 14.0 * static_cast<double>(subs[i].name.size()) / 3;
        tag->setFrame(CGRectMake(x, 0, w, 28));
        tag->setTitle(subs[i].name, UIControlStateNormal);
        tag->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        tag->setSelected(subs[i].isSelected);
        tag->setBackgroundColor(
            UIColor_colorWithHexString(subs[i].isSelected ? "#FFD101" : "#F6F6F6").value_or(UIColor::lightGrayColor()));
        tag->setTitleColor(
            UIColor_colorWithHexString(subs[i].isSelected ? "#141719" : "#666666").value_or(UIColor::blackColor()),
            UIControlStateNormal);
        tag->layer().setCornerRadius(14);
        tag->addAction(
            [weak, i](UIControl&) {
                if (auto self = weak.lock())
                    self->selectSubRoleAtIndex(i);
            },
            UIControlEventTouchUpInside);
        tagView_->addSubview(tag);
        tagButtons_.push_back(tag);
        x += w + 10;
    }
}

void ATRoleChooseController::selectRoleAtIndex(std::size_t index) {
    if (index < dataList_.size()) {
        auto& role = dataList_[index];
        role.isSelected = !role.isSelected;
        refreshRows();
        if (!role.subList.empty()) {
            subRoleIndex_ = static_cast<long>(index);
            if (tagView_)
                tagView_->setHidden(!role.isSelected);
            if (!role.isSelected)
                for (auto& sub : role.subList)
                    sub.isSelected = false;
        }
        refreshTags();
    }
    updateNextButton();
}

void ATRoleChooseController::selectSubRoleAtIndex(std::size_t index) {
    if (subRoleIndex_ >= 0 && index < dataList_[subRoleIndex_].subList.size()) {
        auto& sub = dataList_[subRoleIndex_].subList[index];
        sub.isSelected = !sub.isSelected;
        refreshTags();
    }
    updateNextButton();
}

void ATRoleChooseController::updateNextButton() {
    bool any = false;
    for (const auto& role : dataList_)
        any = any || role.isSelected;
    if (nextBtn_)
        nextBtn_->setEnabled(any);
}

void ATRoleChooseController::commitHandle() {
    if (ATUdpNetwork::leadingInteger(workYear_) > 80) {
        at_showError(view(), std::string("从事行业年限不得大于80"), 1.2);
        return;
    }
    at_showActivity(view());
    nlohmann::json params = {{"role", roleParameter(dataList_)}, {"work_age", workYear_}};
    if (inviteField_ && !inviteField_->text().empty())
        params["invite_code"] = inviteField_->text();
    auto weak = weakSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.member.setUserRole", params,
        [weak](unsigned status, std::int32_t, const std::optional<std::string>& message,
               const std::optional<nlohmann::json>& data) {
            auto self = weak.lock();
            if (!self)
                return;
            if (status != ATUdpNetwork::kStatusSuccess) {
                at_showError(self->view(), message, 1.2);
                return;
            }
            at_hideHUD(self->view());
            const long code = subCodeOf(data);
            std::string msg;
            if (data && data->is_object() && data->contains("msg") && (*data)["msg"].is_string())
                msg = (*data)["msg"].get<std::string>();
            auto account = ATAccountManager::currentAccount();
            if (account) {
                account->professionStatus = code != 0 ? 1 : 2;
                (void)ATAccountDBHelper::updateAccountInfo(*account);
            }
            if (code != 0) {
                auto done = std::make_shared<ATRoleChooseDoneController>();
                done->isFailStatus = false;
                done->displayMsg = msg;
                if (self->navigationController())
                    self->navigationController()->pushViewController(done, true);
                return;
            }
            at_showSuccess(self->view(), msg.empty() ? std::string("已审核通过") : msg, 1.2, [weak] {
                if (auto self = weak.lock())
                    self->dismissViewControllerAnimated(true);
            });
        });
}
