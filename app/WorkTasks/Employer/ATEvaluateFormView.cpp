// The evaluation box: levels, tags and the choice rules.
#include "WorkTasks/Employer/ATEvaluateFormView.h"

#include "WorkTasks/Employer/ATWorkTaskHelper.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UITapGestureRecognizer.h"

// Draws the evaluation box and keeps the choice made in it. configRating and configRated both
// begin with build, which throws away the old subviews, and one of them must run before
// layoutForWidth because they create the views it places. A tap on a level goes to
// tapEvaluateView, which points tags_ at that level's tags; the flow layout then reads tags_
// through the data source methods. The isSelected flags live on the shared level and tag objects,
// and canCommit reads the tag flags there.
std::shared_ptr<ATEvaluateFormView> ATEvaluateFormView::create() {
    return std::make_shared<ATEvaluateFormView>();
}

void ATEvaluateFormView::build(const NSAttributedString& prompt, bool rated) {
    rated_ = rated;
    // The loop runs over its own copy of the list, since removing a view changes the parent's
    // subviews.
    for (auto subs = subviews(); const auto& sub : subs)
        sub->removeFromSuperview();
    prompt_ = ATWorkTaskHelper::label(UIFont::systemFontOfSize(16), UIColor::blackColor(), 0);
    prompt_->setAttributedText(prompt);
    addSubview(prompt_);
    const double width = UIScreen::mainScreen().bounds().size.width;
    tagView_ = TextFlowLayoutView::create(CGRectMake(16, 0, width - 32, 0));
    tagView_->setSingleSelectMode(false);
    tagView_->setAllowShank(false);
    tagView_->dataSource = std::static_pointer_cast<ATEvaluateFormView>(strongSelf(static_cast<UIView*>(this)));
    tagView_->delegate = std::static_pointer_cast<ATEvaluateFormView>(strongSelf(static_cast<UIView*>(this)));
    tagView_->setUserInteractionEnabled(!rated);
    addSubview(tagView_);
}

void ATEvaluateFormView::configRating(const NSAttributedString& prompt, std::shared_ptr<ATEvaluateItem> notSatisfied,
                                      std::shared_ptr<ATEvaluateItem> general,
                                      std::shared_ptr<ATEvaluateItem> satisfied) {
    // build must come first: it removes all subviews, so level views added before it would be
    // lost.
    build(prompt, false);
    levels_[0] = std::move(notSatisfied);
    levels_[1] = std::move(general);
    levels_[2] = std::move(satisfied);
    // The tap closures hang on views this box owns, so a strong pointer in them would keep the box
    // alive in a cycle.
    std::weak_ptr<ATEvaluateFormView> weak =
        std::static_pointer_cast<ATEvaluateFormView>(strongSelf(static_cast<UIView*>(this)));
    for (int i = 0; i < 3; ++i) {
        auto v = std::make_shared<ATEvaluateView>();
        v->setTag(kLeftTag + i);
        auto tap = std::make_shared<UITapGestureRecognizer>();
        const long tag = kLeftTag + i;
        tap->addAction([weak, tag](UIGestureRecognizer&) {
            if (auto self = weak.lock())
                self->tapEvaluateView(tag);
        });
        v->addGestureRecognizer(tap);
        addSubview(v);
        views_[i] = v;
    }
    showLevels();
    tagView_->reloadData();
}

void ATEvaluateFormView::configRated(const NSAttributedString& prompt, std::shared_ptr<ATEvaluateInfoItem> given) {
    build(prompt, true);
    // build only takes the old level views off the screen. Clearing the side pointers keeps
    // layoutForWidth from placing views left from a rating form.
    views_[0] = views_[2] = nullptr;
    views_[1] = std::make_shared<ATEvaluateView>();
    addSubview(views_[1]);
    if (given) {
        views_[1]->configInfoView(*given);
        tags_ = ATWorkTaskHelper::tagsFromText(given->evaluationTag);
    } else {
        views_[1]->setHidden(true);
    }
    tagView_->reloadData();
}

void ATEvaluateFormView::showLevels() {
    for (int i = 0; i < 3; ++i) {
        if (!views_[i])
            continue;
        if (levels_[i])
            views_[i]->configView(*levels_[i]);
        else
            views_[i]->setHidden(true);
    }
}

void ATEvaluateFormView::tapEvaluateView(long tag) {
    // The range check keeps tag - kLeftTag within the three slots: 1000 gives 0 and 1002 gives 2.
    if (rated_ || tag < kLeftTag || tag > kRightTag)
        return;
    auto level = levels_[tag - kLeftTag];
    if (!level)
        return; // a level the configuration lacks is not shown and cannot be chosen
    // Leaving here keeps the tags already picked and does not run didChange.
    if (selected_ && selected_->type == level->type)
        return;
    selected_ = level;
    for (auto& l : levels_)
        if (l)
            l->isSelected = l == level;
    showLevels();
    // The old tags are cleared before tags_ is replaced, while they can still be reached;
    // otherwise their flags would survive in the level left behind. The second loop clears flags
    // the new level's tags already carry.
    for (auto& t : tags_)
        if (t)
            t->isSelected = false;
    tags_ = level->tagList;
    for (auto& t : tags_)
        if (t)
            t->isSelected = false;
    tagView_->reloadData();
    setNeedsLayout();
    if (didChange)
        didChange();
}

void ATEvaluateFormView::clickTagViewWithIndex(long index, const std::string&) {
    if (rated_ || index < 0 || index >= long(tags_.size()) || !tags_[std::size_t(index)])
        return;
    tags_[std::size_t(index)]->isSelected = !tags_[std::size_t(index)]->isSelected;
    if (didChange)
        didChange();
}

// True once a level is chosen and at least one of its tags is picked; a level alone is not enough.
bool ATEvaluateFormView::canCommit() const {
    if (!selected_)
        return false;
    for (const auto& t : tags_)
        if (t && t->isSelected)
            return true;
    return false;
}

std::string ATEvaluateFormView::selectedTagText() const {
    return ATWorkTaskHelper::selectedTagText(tags_);
}

nlohmann::json ATEvaluateFormView::buttonConfigForRowAtIndex(TextFlowLayoutView&, long index) {
    if (index < 0 || index >= long(tags_.size()) || !tags_[std::size_t(index)])
        return nlohmann::json::object();
    const auto& tag = *tags_[std::size_t(index)];
    nlohmann::json style = ATWorkTaskHelper::ratingTagStyle(tag.title, rated_);
    // Only an open rating form marks picked tags; in the rated form the look comes from
    // ratingTagStyle alone.
    if (tag.isSelected && !rated_)
        style["itemIsSelected"] = "1";
    return style;
}

// The prompt sets where the rest goes. With a prompt of 23 points or less the levels start at 20 +
// 23 + 27 = 70 and the tags at 70 + 80 + 16 = 166.
double ATEvaluateFormView::layoutForWidth(double width) {
    const double promptH = std::max(23.0, prompt_->sizeThatFits(CGSizeMake(width - 32, 10000)).height);
    prompt_->setFrame(CGRectMake(16, 20, width - 32, promptH));
    const double levelsTop = 20 + promptH + 27;
    // The middle view is centred and the others sit 22 points to each side. At width 375 the left
    // edges are 45.5, 147.5 and 249.5, which leaves 45.5 free on the right too.
    const double cx = (width - 80) / 2;
    if (views_[1])
        views_[1]->setFrame(CGRectMake(cx, levelsTop, 80, 80));
    if (views_[0])
        views_[0]->setFrame(CGRectMake(cx - 22 - 80, levelsTop, 80, 80));
    if (views_[2])
        views_[2]->setFrame(CGRectMake(cx + 80 + 22, levelsTop, 80, 80));
    const double tagsTop = levelsTop + 80 + 16;
    tagView_->setFrame(CGRectMake(16, tagsTop, width - 32, tagView_->getViewHeight()));
    return tagsTop + tagView_->getViewHeight();
}
