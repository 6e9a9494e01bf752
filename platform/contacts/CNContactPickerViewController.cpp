// The contact picker's list.
#include "contacts/CNContactPickerViewController.h"

#include "foundation/Contract.h"
#include "foundation/WeakSelf.h"
#include "uikit/controls/UIBarItem.h"
#include "uikit/text/UIFont.h"

#include <algorithm>

namespace {

// Lists the address book in a table and reports a choice or a cancel to the delegate. Loading the
// view reads the store once, keeps the contacts that pass the phone filter in contacts_, and
// builds the table and the message label that layout later places. From then on a row number is an
// index into contacts_: cells are filled by it, and a tap carries it to selectContactAtIndex,
// which hands over the contact.
class ContactCell : public UITableViewCell {
public:
    explicit ContactCell(const std::string& id) : UITableViewCell(UITableViewCellStyle::subtitle, id) {
        name = UILabel::create();
        name->setFont(UIFont::boldSystemFontOfSize(16));
        phone = UILabel::create();
        phone->setFont(UIFont::systemFontOfSize(13));
        phone->setTextColor(UIColor::grayColor());
        contentView()->addSubview(name);
        contentView()->addSubview(phone);
    }
    void layoutSubviews() override {
        UITableViewCell::layoutSubviews();
        const double w = bounds().size.width;
        name->setFrame(CGRectMake(16, 10, w - 32, 22));
        phone->setFrame(CGRectMake(16, 34, w - 32, 18));
    }
    std::shared_ptr<UILabel> name, phone;
};

} // namespace

void CNContactPickerViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    QUILLORY_ASSERT_MAIN_THREAD();
    navigationItem().title = "通讯录";
    view()->setBackgroundColor(UIColor::whiteColor());
    auto cancelItem = std::make_shared<UIBarButtonItem>();
    cancelItem->title = "取消";
    // The action captures a weak pointer, so the closure does not keep the controller alive; once
    // the controller is gone, a tap does nothing.
    std::weak_ptr<CNContactPickerViewController> weak = strongSelf(this);
    cancelItem->action = [weak] {
        if (auto self = weak.lock())
            self->cancel();
    };
    navigationItem().setRightBarButtonItem(cancelItem);

    auto loaded = CNContactStore::unifiedContacts();
    // Only this one key has an effect, and it is read only here, so displayedPropertyKeys must be
    // set before the view loads.
    const bool phonesOnly = std::find(displayedPropertyKeys.begin(), displayedPropertyKeys.end(), "phoneNumbers") !=
                            displayedPropertyKeys.end();
    for (auto& contact : loaded.contacts)
        if (!phonesOnly || !contact.phoneNumbers.empty())
            contacts_.push_back(std::move(contact));

    table_ = UITableView::create(CGRectZero);
    table_->registerCell("CNContactCell", [](const std::string& id) { return std::make_shared<ContactCell>(id); });
    table_->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    table_->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
    view()->addSubview(table_);
    errorLabel_ = UILabel::create();
    errorLabel_->setTextAlignment(NSTextAlignment::center);
    errorLabel_->setTextColor(UIColor::grayColor());
    // With three contacts that all lack a number and the phone filter on, the list is empty
    // without an error, so the fixed text appears; a store error takes precedence over it.
    errorLabel_->setText(contacts_.empty() ? (loaded.error.empty() ? "没有可选的联系人" : loaded.error) : "");
    errorLabel_->setHidden(!contacts_.empty());
    view()->addSubview(errorLabel_);
}

void CNContactPickerViewController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    const CGRect b = view()->bounds();
    table_->setFrame(b);
    errorLabel_->setFrame(CGRectMake(20, b.size.height / 2 - 20, b.size.width - 40, 40));
}

std::shared_ptr<UITableViewCell> CNContactPickerViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                      NSIndexPath path) {
    auto cell = std::dynamic_pointer_cast<ContactCell>(table.dequeueReusableCellWithIdentifier("CNContactCell", path));
    // The sign is checked before the cast to an unsigned index. A row out of range gets the cell
    // without new texts.
    if (!cell || path.row < 0 || path.row >= long(contacts_.size()))
        return cell;
    const CNContact& contact = contacts_[std::size_t(path.row)];
    // Both labels are set each time, even to "", because a reused cell may still show another
    // row's texts.
    cell->name->setText(CNContactFormatter::stringFromContact(contact).value_or("无姓名"));
    cell->phone->setText(contact.phoneNumbers.empty() ? "" : contact.phoneNumbers.front().value.stringValue);
    return cell;
}

void CNContactPickerViewController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    if (path.row >= 0)
        selectContactAtIndex(std::size_t(path.row));
}

void CNContactPickerViewController::selectContactAtIndex(std::size_t index) {
    if (index >= contacts_.size())
        return;
    // A copy, so the contact stays valid even if the delegate's callback releases the picker and
    // contacts_ with it.
    const CNContact contact = contacts_[index];
    if (auto d = delegate.lock())
        d->contactPickerDidSelectContact(*this, contact);
}

void CNContactPickerViewController::cancel() {
    // Holds the picker until the dismissal below, since the delegate's callback may drop the last
    // other reference.
    auto keep = strongSelf(this);
    if (auto d = delegate.lock())
        d->contactPickerDidCancel(*this);
    dismissViewControllerAnimated(true);
}
