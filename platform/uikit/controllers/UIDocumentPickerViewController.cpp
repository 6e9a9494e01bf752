// The document picker: providers, folders and picking.
#include "uikit/controllers/UIDocumentPickerViewController.h"

#include "foundation/Log.h"
#include "foundation/NSFileManager.h"
#include "foundation/Sandbox.h"
#include "foundation/WeakSelf.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/UIColor.h"
#include "uikit/text/UIFont.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <utility>

namespace {

// Lists provider folders and their contents in a table and hands one chosen file to the delegate
// as a file URL. An empty folder_ stands for the list of providers; otherwise it holds the path
// being shown. Every move goes through openFolder, which sets folder_ and calls reloadEntries to
// rebuild entries_, the header and the table. Table rows index straight into entries_, so the two
// must be refreshed together. A tap runs through selectEntryAtIndex, which either opens a folder
// or goes on to pickDocumentAtPath, where the picker is dismissed before the delegate hears of the
// file.
constexpr double kHeaderHeight = 44;

// Answers an empty string when there is no usable extension: "notes" has no dot, ".profile" has
// its only dot at index 0, and "notes." has nothing after it. "Report.final.PDF" gives "pdf",
// since the last dot counts.
std::string lowerExtension(const std::string& name) {
    auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= name.size())
        return {};
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

bool oneOf(const std::string& ext, std::initializer_list<const char*> list) {
    for (const char* e : list)
        if (ext == e)
            return true;
    return false;
}

// Gives 0 to 15 for a hex digit of either case, so 'F' is 15, and -1 for other characters. The
// cast to unsigned char matters because tolower is undefined for negative values, which a plain
// char can hold.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Units step at powers of 1024: 1023 gives "1023 B", 1536 gives "1.5 KB". The largest 64-bit value
// still fits the 32-byte buffer.
std::string sizeText(std::uint64_t bytes) {
    char text[32];
    if (bytes < 1024)
        std::snprintf(text, sizeof text, "%llu B", static_cast<unsigned long long>(bytes));
    else if (bytes < 1024 * 1024)
        std::snprintf(text, sizeof text, "%.1f KB", bytes / 1024.0);
    else if (bytes < 1024ull * 1024 * 1024)
        std::snprintf(text, sizeof text, "%.1f MB", bytes / 1048576.0);
    else
        std::snprintf(text, sizeof text, "%.2f GB", bytes / 1073741824.0);
    return text;
}

} // namespace

std::string fileURLWithPath(const std::string& path) {
    std::string out = "file://";
    for (unsigned char c : path) {
        // The percent sign itself must be escaped, or pathOfFileURL would decode a literal "%41"
        // in a file name to "A". Values below 0x21 are the control characters and the space; bytes
        // from 0x80 up pass through unescaped, so "a b#1" becomes "a%20b%231".
        if (c == '%' || c == '#' || c == '?' || c < 0x21) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out;
}

// The reverse of fileURLWithPath. A string without the file scheme is taken to be a path already
// and comes back untouched, with no decoding.
std::string pathOfFileURL(const std::string& url) {
    static const std::string scheme = "file://";
    if (url.rfind(scheme, 0) != 0)
        return url;
    std::string rest = url.substr(scheme.size());
    if (rest.rfind("localhost/", 0) == 0)
        rest = rest.substr(9);
    std::string out;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // An escape needs two hex digits after the percent sign; a cut-off or malformed one such
        // as "%4" at the end is kept literally. "%41" gives 4 * 16 + 1 = 65, the letter A.
        if (rest[i] == '%' && i + 2 < rest.size() && hexValue(rest[i + 1]) >= 0 && hexValue(rest[i + 2]) >= 0) {
            char c = char(hexValue(rest[i + 1]) * 16 + hexValue(rest[i + 2]));
            // An escaped zero byte voids the whole path, because C file calls such as lstat would
            // stop reading at it.
            if (c == '\0')
                return {};
            out += c;
            i += 2;
        } else {
            out += rest[i];
        }
    }
    return out;
}

UIDocumentPickerViewController::UIDocumentPickerViewController(std::vector<std::string> documentTypes,
                                                               UIDocumentPickerMode mode)
    : types_(std::move(documentTypes)), mode_(mode) {}

namespace {

// setBeforeFirstListing's step until a listing takes it, under its mutex.
struct ListingStep {
    std::mutex mutex;
    std::function<void()> step;
};

// Allocated once and never freed, so the mutex and the step stay usable even while static objects
// are being destroyed at exit.
ListingStep& stepBeforeFirstListing() {
    static auto* pending = new ListingStep();
    return *pending;
}

} // namespace

// Replaces a step that no listing has taken yet; a null function clears it.
void UIDocumentPickerViewController::setBeforeFirstListing(std::function<void()> step) {
    auto& pending = stepBeforeFirstListing();
    std::lock_guard lock(pending.mutex);
    pending.step = std::move(step);
}

std::string UIDocumentPickerViewController::providersRoot() {
    return Sandbox::home() + "/Media/Files";
}

// Creates the folder when needed. An empty answer means creation failed, and reloadEntries then
// leaves that provider out of the list.
std::string UIDocumentPickerViewController::providerFolder(const std::string& provider) {
    std::string folder = providersRoot() + "/" + provider;
    if (!NSFileManager::defaultManager().createDirectoryAtPath(folder, true).ok())
        return {};
    return folder;
}

// Judges by the name's extension alone, never by content. One matching type is enough; an empty
// list or an unlisted identifier matches nothing. A name without an extension conforms only to the
// three general types tested first.
bool UIDocumentPickerViewController::nameConformsToTypes(const std::string& name,
                                                         const std::vector<std::string>& types) {
    const std::string ext = lowerExtension(name);
    for (const auto& type : types) {
        if (type == "public.item" || type == "public.content" || type == "public.data")
            return true;
        if ((type == "public.text" || type == "public.plain-text") &&
            oneOf(ext, {"txt", "log", "csv", "md", "json", "xml", "html", "rtf"}))
            return true;
        if (type == "public.source-code" &&
            oneOf(ext, {"c", "cc", "cpp", "h", "hpp", "m", "swift", "py", "js", "java"}))
            return true;
        if (type == "public.image" && oneOf(ext, {"png", "jpg", "jpeg", "gif", "bmp", "heic", "heif", "tif", "tiff"}))
            return true;
        if (type == "public.audiovisual-content" &&
            oneOf(ext, {"mp3", "wav", "m4a", "aac", "amr", "mp4", "mov", "m4v", "avi", "mkv", "3gp"}))
            return true;
        if (type == "com.adobe.pdf" && ext == "pdf")
            return true;
        if (type == "com.apple.keynote.key" && ext == "key")
            return true;
        if (type == "com.microsoft.word.doc" && ext == "doc")
            return true;
        if (type == "com.microsoft.excel.xls" && ext == "xls")
            return true;
        if (type == "com.microsoft.powerpoint.ppt" && ext == "ppt")
            return true;
    }
    return false;
}

// --- browsing -------------------------------------------------------------------------------------------------------

UIDocumentPickerViewController::Entry UIDocumentPickerViewController::entryAt(const std::string& folder,
                                                                              const std::string& name) const {
    Entry e;
    e.name = name;
    e.path = folder + "/" + name;
    struct stat st {};
    // lstat does not follow links, so a symbolic link is neither a folder nor a regular file here
    // and ends up as an entry that cannot be opened.
    if (::lstat(e.path.c_str(), &st) != 0) {
        e.detail = "无法打开";
        return e;
    }
    if (S_ISDIR(st.st_mode)) {
        e.isFolder = true;
        e.detail = "文件夹";
        return e;
    }
    if (!S_ISREG(st.st_mode)) {
        e.detail = "无法打开";
        return e;
    }
    if (::access(e.path.c_str(), R_OK) != 0) {
        e.detail = "无法读取";
        return e;
    }
    e.detail = sizeText(static_cast<std::uint64_t>(st.st_size));
    // Reached only by readable regular files, so the type test is the last condition for being
    // pickable.
    e.pickable = nameConformsToTypes(name, types_);
    return e;
}

// Rebuilds entries_ from disk for the current folder_. It may run before the view has loaded, so
// the header and the table are touched only once they exist.
void UIDocumentPickerViewController::reloadEntries() {
    std::function<void()> step;
    {
        auto& pending = stepBeforeFirstListing();
        std::lock_guard lock(pending.mutex);
        step = std::exchange(pending.step, nullptr); // once, even when the step opens a picker of its own
    }
    // Runs after the lock is released: the mutex is not recursive, and a step that opens a picker
    // or installs another step would lock it again.
    if (step)
        step();
    entries_.clear();
    if (folder_.empty()) {
        for (const char* provider : {kICloudProvider, kDeviceProvider}) {
            std::string path = providerFolder(provider);
            if (path.empty())
                continue;
            entries_.push_back({provider, path, true, false, "文件夹"});
        }
    } else {
        auto names = NSFileManager::defaultManager().contentsOfDirectoryAtPath(folder_);
        // A folder that cannot be read shows as an empty list. Names starting with a dot are
        // hidden.
        if (names.ok()) {
            for (const auto& name : names.value())
                if (!name.empty() && name[0] != '.')
                    entries_.push_back(entryAt(folder_, name));
        }
        // Folders come first, then names in byte order, so "Zoo" sorts before "apple". The
        // provider list above is not sorted and keeps its fixed order.
        std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            if (a.isFolder != b.isFolder)
                return a.isFolder;
            return a.name < b.name;
        });
    }
    // title_ also vouches for back_, since viewDidLoad creates both before it calls reloadEntries.
    // The back button is hidden at the provider list, where goUp has nowhere to go.
    if (title_) {
        auto slash = folder_.rfind('/');
        title_->setText(folder_.empty() ? std::string("浏览") : folder_.substr(slash + 1));
        back_->setHidden(folder_.empty());
    }
    if (table_)
        table_->reloadData();
}

// The trailing slash in the prefix keeps out the root itself and siblings that merely begin with
// the same letters. Parent steps are refused in the middle and at the end of the path, as the
// prefix test compares text and does not resolve them.
bool UIDocumentPickerViewController::insideProviders(const std::string& path) const {
    const std::string root = providersRoot() + "/";
    return path.rfind(root, 0) == 0 && path.find("/../") == std::string::npos &&
           path.compare(path.size() >= 3 ? path.size() - 3 : 0, 3, "/..") != 0;
}

// A path outside the providers does not fail; it falls back to the provider list.
void UIDocumentPickerViewController::openFolder(const std::string& path) {
    folder_ = insideProviders(path) ? path : std::string();
    reloadEntries();
}

void UIDocumentPickerViewController::goUp() {
    if (folder_.empty())
        return;
    auto slash = folder_.rfind('/');
    std::string parent = folder_.substr(0, slash);
    // The parent of a provider folder is the root, which is shown as the provider list: from
    // root/A this goes to the empty string, from root/A/B to root/A.
    openFolder(parent == providersRoot() ? std::string() : parent);
}

// True when a folder was opened or a file was handed over; false for an index past the end, an
// entry that is not pickable, or a failed pick.
bool UIDocumentPickerViewController::selectEntryAtIndex(std::size_t index) {
    if (index >= entries_.size())
        return false;
    // Taken by value because openFolder leads to reloadEntries, which clears entries_.
    const Entry e = entries_[index];
    if (e.isFolder) {
        openFolder(e.path);
        return true;
    }
    return e.pickable && pickDocumentAtPath(e.path);
}

// Answers the copy's path, or an empty string on failure. The inbox holds one file per name, so
// importing a second "a.pdf" replaces the first.
std::string UIDocumentPickerViewController::importCopy(const std::string& path) const {
    auto& fm = NSFileManager::defaultManager();
    const std::string inbox = Sandbox::tmp() + "/Inbox";
    if (!fm.createDirectoryAtPath(inbox, true).ok())
        return {};
    auto slash = path.rfind('/');
    std::string target = inbox + "/" + path.substr(slash + 1);
    if (fm.fileExistsAtPath(target))
        (void)fm.removeItemAtPath(target);
    return fm.copyItemAtPath(path, target).ok() ? target : std::string();
}

bool UIDocumentPickerViewController::pickDocumentAtPath(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return false;
    // Looks at the file again instead of relying on the listing, as it may have been deleted or
    // changed since the folder was read.
    Entry e = entryAt(path.substr(0, slash), path.substr(slash + 1));
    if (!e.pickable)
        return false;
    // Open mode hands over the original path; any other mode hands over a copy in the inbox. The
    // copy is made before dismissal, so a failure leaves the picker on screen.
    std::string handed = mode_ == UIDocumentPickerMode::open ? path : importCopy(path);
    if (handed.empty()) {
        LOG_WARN("document picker: the import copy failed");
        return false;
    }
    // Dismissal may release the last other owner, and the picker is still used afterwards to reach
    // the delegate.
    auto keep = strongSelf(this);
    dismissViewControllerAnimated(true);
    if (auto d = delegate.lock())
        d->documentPickerDidPickDocumentsAtURLs(*this, {fileURLWithPath(handed)});
    return true;
}

// Keeps the same order as a pick: hold the picker, dismiss it, then tell the delegate.
void UIDocumentPickerViewController::cancel() {
    auto keep = strongSelf(this);
    dismissViewControllerAnimated(true);
    if (auto d = delegate.lock())
        d->documentPickerWasCancelled(*this);
}

// --- view -----------------------------------------------------------------------------------------------------------

void UIDocumentPickerViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    // The buttons' actions capture this weak reference; a strong one would form a cycle from the
    // picker through its buttons back to the picker.
    auto weak = weakSelf(this);
    title_ = std::make_shared<UILabel>(CGRectZero);
    title_->setFont(UIFont::boldSystemFontOfSize(17));
    title_->setTextAlignment(NSTextAlignment::center);
    view()->addSubview(title_);
    cancel_ = UIButton::buttonWithType(UIButtonType::system);
    cancel_->setTitle(std::string("取消"), UIControlStateNormal);
    cancel_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->cancel();
        },
        UIControlEventTouchUpInside);
    view()->addSubview(cancel_);
    back_ = UIButton::buttonWithType(UIButtonType::system);
    back_->setTitle(std::string("返回"), UIControlStateNormal);
    back_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->goUp();
        },
        UIControlEventTouchUpInside);
    view()->addSubview(back_);
    table_ = std::make_shared<UITableView>(CGRectZero, UITableViewStyle::plain);
    table_->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    table_->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
    view()->addSubview(table_);
    // Comes last because it fills the title, the back button and the table made above.
    reloadEntries();
}

void UIDocumentPickerViewController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    CGRect b = view()->bounds();
    double top = view()->safeAreaInsets().top;
    // The 80-point margins on both sides keep the title centred and clear of the buttons: at width
    // 320 back spans 8 to 72, the title 80 to 240 and cancel 248 to 312.
    title_->setFrame(CGRectMake(80, top, b.size.width - 160, kHeaderHeight));
    back_->setFrame(CGRectMake(8, top, 64, kHeaderHeight));
    cancel_->setFrame(CGRectMake(b.size.width - 72, top, 64, kHeaderHeight));
    table_->setFrame(CGRectMake(0, top + kHeaderHeight, b.size.width, b.size.height - top - kHeaderHeight));
}

std::shared_ptr<UITableViewCell> UIDocumentPickerViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                       NSIndexPath path) {
    auto cell = table.dequeueReusableCellWithIdentifier("UIDocumentPickerCell");
    if (!cell)
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::subtitle, "UIDocumentPickerCell");
    // A reused cell still carries the labels of its former row, which would otherwise lie under
    // the new ones. The list is copied first because removal changes it.
    const auto old = cell->contentView()->subviews();
    for (const auto& sub : old)
        sub->removeFromSuperview();
    // The cast turns a negative row into a huge value, so this one test covers both ends of the
    // range and returns a blank cell.
    if (std::size_t(path.row) >= entries_.size())
        return cell;
    const Entry& e = entries_[std::size_t(path.row)];
    const double width = table.bounds().size.width;
    auto name = std::make_shared<UILabel>(CGRectMake(16, 8, width - 32, 22));
    name->setText(e.name);
    name->setFont(UIFont::systemFontOfSize(16));
    // Files that cannot be picked stay listed but greyed; tapping one only deselects the row.
    name->setTextColor(e.isFolder || e.pickable ? UIColor::blackColor() : UIColor::lightGrayColor());
    cell->contentView()->addSubview(name);
    auto detail = std::make_shared<UILabel>(CGRectMake(16, 32, width - 32, 16));
    detail->setText(e.detail);
    detail->setFont(UIFont::systemFontOfSize(12));
    detail->setTextColor(UIColor::grayColor());
    cell->contentView()->addSubview(detail);
    cell->setAccessoryType(e.isFolder ? UITableViewCellAccessoryType::disclosureIndicator
                                      : UITableViewCellAccessoryType::none);
    return cell;
}

void UIDocumentPickerViewController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    (void)selectEntryAtIndex(std::size_t(path.row));
}
