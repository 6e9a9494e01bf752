// CNContactPickerViewController: the platform's contact picker, presented modally. It lists the store's contacts
// (CNContactStore) by their full name with their first phone number; with displayedPropertyKeys {"phoneNumbers"}
// contacts without any phone number are left out. A row tap hands that contact to the delegate's
// contactPickerDidSelectContact; "取消" hands nothing and calls contactPickerDidCancel. The picker does not
// dismiss itself when the delegate answers a selection (the app does); a cancel dismisses it. A store that
// cannot be read shows its error text in place of the list.
//
// Main thread only; the delegate is weak.
#pragma once

#include "contacts/CNContact.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableView.h"

#include <memory>
#include <string>
#include <vector>

class CNContactPickerViewController;

class CNContactPickerDelegate {
public:
    virtual ~CNContactPickerDelegate() = default;
    virtual void contactPickerDidSelectContact(CNContactPickerViewController&, const CNContact&) {}
    virtual void contactPickerDidCancel(CNContactPickerViewController&) {}
};

class CNContactPickerViewController : public UIViewController,
                                      public UITableViewDataSource,
                                      public UITableViewDelegate {
public:
    const char* className() const override { return "CNContactPickerViewController"; }
    std::weak_ptr<CNContactPickerDelegate> delegate;
    std::vector<std::string> displayedPropertyKeys;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    const std::vector<CNContact>& contacts() const { return contacts_; }
    const std::shared_ptr<UITableView>& tableView() const { return table_; }
    const std::shared_ptr<UILabel>& errorLabel() const { return errorLabel_; }
    // The row's contact is chosen (as a tap on it does).
    void selectContactAtIndex(std::size_t index);
    void cancel();

    long numberOfRowsInSection(UITableView&, long) override { return long(contacts_.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 60; }
    void didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;

private:
    std::vector<CNContact> contacts_;
    std::shared_ptr<UITableView> table_;
    std::shared_ptr<UILabel> errorLabel_;
};
