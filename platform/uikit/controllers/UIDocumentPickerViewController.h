// UIDocumentPickerViewController: the platform's document picker, as an in-app browser over the document
// providers' folders under the sandbox's media folder ("<home>/Media/Files/iCloud Drive" and ".../本机"). The first
// level lists the providers; a folder opens in place, "返回" goes up, "取消" closes. A file can be picked when it
// is a readable regular file of one of the picker's types; folders, FIFOs, sockets, links, unreadable files and
// files of other types are listed greyed and cannot be picked. Hidden names (a leading ".") are not listed.
//
// Open mode hands the delegate the file's own address; import mode hands the address of a copy in the sandbox's
// "tmp/Inbox". Addresses are "file://" URLs. The picker dismisses itself before it tells the delegate.
//
// Main thread only; the delegate is weak.
#pragma once

#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UITableView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UIButton;
class UILabel;
class UIDocumentPickerViewController;

enum class UIDocumentPickerMode : long { import = 0, open = 1 };

class UIDocumentPickerDelegate {
public:
    virtual ~UIDocumentPickerDelegate() = default;
    virtual void documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController&,
                                                      const std::vector<std::string>& /*urls*/) {}
    virtual void documentPickerWasCancelled(UIDocumentPickerViewController&) {}
};

// "file://" addresses of local paths: "%", "#", "?", and bytes below 0x21 are percent-encoded.
std::string fileURLWithPath(const std::string& path);
// The path of a "file://" address (percent-decoded); any other text is returned as it is. Empty for a NUL.
std::string pathOfFileURL(const std::string& url);

class UIDocumentPickerViewController : public UIViewController,
                                       public UITableViewDataSource,
                                       public UITableViewDelegate {
public:
    static constexpr const char* kICloudProvider = "iCloud Drive";
    static constexpr const char* kDeviceProvider = "本机";

    struct Entry {
        std::string name;
        std::string path;
        bool isFolder = false;
        bool pickable = false;
        std::string detail; // "文件夹", a size, or why it cannot be picked
    };

    UIDocumentPickerViewController() : UIDocumentPickerViewController({"public.item"}, UIDocumentPickerMode::open) {}
    UIDocumentPickerViewController(std::vector<std::string> documentTypes, UIDocumentPickerMode mode);
    const char* className() const override { return "UIDocumentPickerViewController"; }

    std::weak_ptr<UIDocumentPickerDelegate> delegate;
    bool allowsMultipleSelection = false;
    const std::vector<std::string>& documentTypes() const { return types_; }
    UIDocumentPickerMode documentPickerMode() const { return mode_; }

    // "<home>/Media/Files", and one provider's folder in it (created, with its parents; empty when that fails).
    static std::string providersRoot();
    static std::string providerFolder(const std::string& provider);
    // A step run once, just before a picker of the process first lists a folder (a local service puts the
    // documents it offers for import in the providers' folders then, rather than at every start of the app).
    // Replaces a step that has not run yet; nullptr removes it. Any thread; the step runs on the listing's (main).
    static void setBeforeFirstListing(std::function<void()> step);
    // Whether a file name is of one of the uniform types ("public.item", "public.content" and "public.data" take
    // every file; the others go by extension).
    static bool nameConformsToTypes(const std::string& name, const std::vector<std::string>& types);

    // Browsing: the folder shown (empty: the provider list), its entries, and the moves a person makes.
    const std::string& currentFolder() const { return folder_; }
    const std::vector<Entry>& entries() const { return entries_; }
    void openFolder(const std::string& path);
    // Opens a folder entry or picks a file entry; false when the entry can be neither.
    bool selectEntryAtIndex(std::size_t index);
    void goUp();
    void cancel();
    // Picks the file at the path (if it can be picked): the picker closes and tells the delegate.
    bool pickDocumentAtPath(const std::string& path);

    const std::shared_ptr<UITableView>& tableView() const { return table_; }
    const std::shared_ptr<UIButton>& cancelButton() const { return cancel_; }
    const std::shared_ptr<UIButton>& backButton() const { return back_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    long numberOfRowsInSection(UITableView&, long) override { return long(entries_.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 56; }
    void didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;

private:
    void reloadEntries();
    Entry entryAt(const std::string& folder, const std::string& name) const;
    std::string importCopy(const std::string& path) const;
    bool insideProviders(const std::string& path) const;

    std::vector<std::string> types_;
    UIDocumentPickerMode mode_;
    std::string folder_;
    std::vector<Entry> entries_;
    std::shared_ptr<UITableView> table_;
    std::shared_ptr<UILabel> title_;
    std::shared_ptr<UIButton> cancel_, back_;
};
