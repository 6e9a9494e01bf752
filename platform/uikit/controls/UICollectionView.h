// A collection view: items and supplementary views placed by a layout (flow by default, or any custom layout),
// with views made only for the elements on screen and reused by identifier, like the table. Taps select items
// and tell the delegate. Scrolling, paging and bouncing are the scroll view's. Main thread only; the data source
// and delegate are weak, the collection view owns its layout and its views.
#pragma once

#include "uikit/controls/UICollectionViewCell.h"
#include "uikit/controls/UICollectionViewFlowLayout.h"
#include "uikit/views/UIScrollView.h"

#include <functional>
#include <map>
#include <set>
#include <unordered_set>

class UICollectionView;

class UICollectionViewDataSource {
public:
    virtual ~UICollectionViewDataSource() = default;
    virtual long numberOfSectionsInCollectionView(UICollectionView&) { return 1; }
    virtual long numberOfItemsInSection(UICollectionView&, long section) = 0;
    virtual std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView&, NSIndexPath) = 0;
    virtual std::shared_ptr<UICollectionReusableView>
    viewForSupplementaryElementOfKind(UICollectionView&, const std::string&, NSIndexPath) {
        return nullptr;
    }
};

enum class UICollectionViewScrollPosition { none, top, centeredVertically, bottom, left, centeredHorizontally, right };

class UICollectionView : public UIScrollView {
public:
    UICollectionView(CGRect frame, std::shared_ptr<UICollectionViewLayout> layout);
    static std::shared_ptr<UICollectionView> create(CGRect frame, std::shared_ptr<UICollectionViewLayout> layout);
    ~UICollectionView() override;
    const char* className() const override { return "UICollectionView"; }

    std::weak_ptr<UICollectionViewDataSource> dataSource;
    // Also the scroll view's delegate (a flow-layout delegate gives sizes and hears of selections).
    void setDelegate(const std::shared_ptr<UICollectionViewDelegateFlowLayout>& d);
    const std::shared_ptr<UICollectionViewLayout>& collectionViewLayout() const { return layout_; }
    void setCollectionViewLayout(std::shared_ptr<UICollectionViewLayout> layout);

    using CellFactory = std::function<std::shared_ptr<UICollectionViewCell>(const std::string&)>;
    using SupplementaryFactory = std::function<std::shared_ptr<UICollectionReusableView>(const std::string&)>;
    void registerCell(const std::string& identifier, CellFactory factory);
    void registerSupplementaryView(const std::string& kind, const std::string& identifier,
                                   SupplementaryFactory factory);
    // A pooled view (after prepareForReuse) or a new one from the factory; nullptr when nothing is registered.
    std::shared_ptr<UICollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                                 NSIndexPath path);
    std::shared_ptr<UICollectionReusableView>
    dequeueReusableSupplementaryViewOfKind(const std::string& kind, const std::string& identifier, NSIndexPath path);

    void reloadData();
    long numberOfSections() const { return long(counts_.size()); }
    long numberOfItemsInSection(long section) const;
    std::vector<std::shared_ptr<UICollectionViewCell>> visibleCells() const;
    std::vector<NSIndexPath> indexPathsForVisibleItems() const;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(NSIndexPath path) const;
    std::optional<NSIndexPath> indexPathForItemAtPoint(CGPoint point) const;
    std::optional<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(NSIndexPath path) const;
    void scrollToItemAtIndexPath(NSIndexPath path, UICollectionViewScrollPosition position, bool animated);
    std::vector<NSIndexPath> indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }
    void selectItemAtIndexPath(std::optional<NSIndexPath> path, bool animated);
    void deselectItemAtIndexPath(NSIndexPath path, bool animated);
    bool allowsMultipleSelection = false;
    std::size_t createdCellCount() const { return known_.size(); }

    void layoutSubviews() override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

protected:
    void contentOffsetDidChange() override { layoutElements(); }

private:
    void prepareIfNeeded();
    void layoutElements();
    using Key = std::pair<std::string, NSIndexPath>; // kind ("" for cells) and path

    std::shared_ptr<UICollectionViewLayout> layout_;
    std::weak_ptr<UICollectionViewDelegateFlowLayout> flowDelegate_;
    std::vector<long> counts_;
    bool loaded_ = false;
    bool laying_ = false;
    CGSize preparedSize_;
    std::map<std::string, CellFactory> cellFactories_;
    std::map<std::string, SupplementaryFactory> supplementaryFactories_;
    std::map<std::string, std::vector<std::shared_ptr<UICollectionReusableView>>> pool_;
    std::map<Key, std::shared_ptr<UICollectionReusableView>> shown_;
    std::unordered_set<const UICollectionReusableView*> known_;
    std::set<NSIndexPath> selected_;
    std::optional<NSIndexPath> touched_;
};
