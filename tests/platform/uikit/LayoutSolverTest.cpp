// The constraint solver on its own, and constraints through the builder on real layouts.
#include "uikit/solver/LayoutSolver.h"
#include "UikitTestSupport.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/ConstraintMaker.h"
#include "uikit/views/UIWindow.h"

#include "foundation/Log.h"
#include "foundation/Logger.h"

#include <mutex>

#include <gtest/gtest.h>

using Rel = LayoutSolver::Relation;

namespace {

// The log's lines while it lives (without a formatter each line is the message as it stands).
class LogLines : public Logger {
public:
    LogLines() = default;
    void writeLines(std::string_view lines) override {
        std::lock_guard lock(mutex_);
        text_ += lines;
    }
    std::string text() {
        Log::flush();
        std::lock_guard lock(mutex_);
        return text_;
    }

private:
    std::mutex mutex_;
    std::string text_;
};

} // namespace

TEST(LayoutSolver, EqualitiesInequalitiesAndPriorities) {
    LayoutSolver s;
    auto x = s.newVariable(), w = s.newVariable();
    ASSERT_TRUE(s.addConstraint({{{x, 1}}, -10}, Rel::equal, 1000));                // x = 10
    ASSERT_TRUE(s.addConstraint({{{x, 1}, {w, 1}}, -100}, Rel::lessOrEqual, 1000)); // x + w <= 100
    auto wish = s.addConstraint({{{w, 1}}, -200}, Rel::equal, 500);                 // w = 200, weakly
    ASSERT_TRUE(wish);
    EXPECT_DOUBLE_EQ(s.value(x), 10);
    EXPECT_DOUBLE_EQ(s.value(w), 90);
    // A stronger wish wins over a weaker one.
    auto strong = s.addConstraint({{{w, 1}}, -40}, Rel::equal, 750);
    EXPECT_DOUBLE_EQ(s.value(w), 40);
    EXPECT_TRUE(s.removeConstraint(strong));
    EXPECT_DOUBLE_EQ(s.value(w), 90);
    EXPECT_FALSE(s.removeConstraint(strong));
}

TEST(LayoutSolver, ConflictingRequiredConstraintIsRefusedWithoutHarm) {
    LayoutSolver s;
    auto x = s.newVariable();
    ASSERT_TRUE(s.addConstraint({{{x, 1}}, -10}, Rel::equal, 1000));
    EXPECT_EQ(s.addConstraint({{{x, 1}}, -20}, Rel::equal, 1000), 0u);
    EXPECT_EQ(s.constraintCount(), 1u);
    EXPECT_DOUBLE_EQ(s.value(x), 10);
    auto ge = s.addConstraint({{{x, 1}}, -5}, Rel::greaterOrEqual, 1000); // redundant, still removable
    EXPECT_TRUE(ge);
    EXPECT_TRUE(s.removeConstraint(ge));
    EXPECT_DOUBLE_EQ(s.value(x), 10);
}

class ConstraintLayout : public ::testing::Test {
protected:
    FixedTextScope text;
    std::shared_ptr<UIView> root = UIView::create(CGRectMake(0, 0, 375, 44));
};

TEST_F(ConstraintLayout, TitleAndRightSubtitleKeepTheirGapAndTruncate) {
    // A row: title at the left, arrow at the right, subtitle right-aligned before the arrow and at least 2 points
    // after the title.
    auto title = UILabel::create();
    title->setFont(UIFont::systemFontOfSize(17));
    title->setText("Title");
    auto subtitle = UILabel::create();
    subtitle->setFont(UIFont::systemFontOfSize(13));
    auto arrow = UIView::create();
    for (auto& v : std::vector<std::shared_ptr<UIView>>{title, subtitle, arrow})
        root->addSubview(v);
    arrow->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(root).offset(-16);
        make.centerY().equalTo(root);
        make.size().mas_equalTo(CGSizeMake(8, 13));
    });
    title->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(root).offset(16);
        make.centerY().equalTo(root);
    });
    subtitle->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(arrow->mas_left()).offset(-8);
        make.left().greaterThanOrEqualTo(title->mas_right()).offset(2);
        make.centerY().equalTo(root);
    });
    subtitle->setText("short");
    root->layoutIfNeeded();
    // Fixed engine: 17 pt Latin advances 8.5; 13 pt advances 6.5; line heights 1.2 x size, rounded up.
    EXPECT_EQ(title->frame(), CGRectMake(16, 11.5, 43, 21)); // 5 x 8.5 = 42.5 -> 43 wide, 20.4 -> 21 high
    EXPECT_EQ(arrow->frame(), CGRectMake(351, 15.5, 8, 13));
    EXPECT_EQ(subtitle->frame(), CGRectMake(343 - 33, 14, 33, 16)); // 5 x 6.5 = 32.5 -> 33

    // A long subtitle is squeezed, not the title: the gap of 2 points holds.
    subtitle->setText(std::string(80, 'x'));
    root->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(subtitle->frame().origin.x, CGRectGetMaxX(title->frame()) + 2);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(subtitle->frame()), 343);
    EXPECT_EQ(title->frame().size.width, 43);
    EXPECT_TRUE(subtitle->textLayoutForSize(subtitle->bounds().size).isTruncated());
}

TEST_F(ConstraintLayout, UpdateChangesConstantsAndRemakeStartsOver) {
    auto box = UIView::create();
    root->addSubview(box);
    box->mas_makeConstraints(
        [&](ConstraintMaker& make) { make.edges().equalTo(root).insets(UIEdgeInsetsMake(4, 10, 6, 20)); });
    root->layoutIfNeeded();
    EXPECT_EQ(box->frame(), CGRectMake(10, 4, 345, 34));

    box->mas_updateConstraints([&](ConstraintMaker& make) { make.left().equalTo(root).offset(30); });
    root->layoutIfNeeded();
    EXPECT_EQ(box->frame(), CGRectMake(30, 4, 325, 34));
    EXPECT_EQ(box->constraints().size(), 4u);

    box->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(root);
        make.width().equalTo(root).multipliedBy(0.5);
        make.height().mas_equalTo(20);
    });
    root->layoutIfNeeded();
    EXPECT_EQ(box->frame(), CGRectMake(93.75, 12, 187.5, 20));
    EXPECT_EQ(box->constraints().size(), 4u);
}

// A row reused for the other side (the avatar of a message row) has its constraints remade: the old ones leave the
// solver before the new ones come, so no conflict is reported. A conflict that is real is logged with the whole
// constraint, the views' frames included.
TEST_F(ConstraintLayout, RemadeConstraintsMeetNoOldOnesAndARealConflictIsLoggedWhole) {
    auto log = std::make_shared<LogLines>();
    Log::addLogger(log);
    auto avatar = UIView::create();
    root->addSubview(avatar);
    avatar->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size().mas_equalTo(CGSizeMake(40, 40));
        make.top().equalTo(root).offset(8);
        make.right().equalTo(root).offset(-8);
    });
    root->layoutIfNeeded();
    avatar->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.size().mas_equalTo(CGSizeMake(40, 40));
        make.top().equalTo(root).offset(8);
        make.left().equalTo(root).offset(8);
    });
    root->layoutIfNeeded();
    EXPECT_EQ(avatar->frame(), CGRectMake(8, 8, 40, 40));
    EXPECT_EQ(log->text().find("unsatisfiable"), std::string::npos) << log->text();

    avatar->mas_makeConstraints([&](ConstraintMaker& make) { make.width().mas_equalTo(60); });
    root->layoutIfNeeded();
    const std::string text = log->text();
    EXPECT_NE(text.find("unsatisfiable constraint UIView"), std::string::npos) << text;
    EXPECT_NE(text.find("(8,8 40x40).width == 60 @1000"), std::string::npos) << text;
    Log::removeLogger(log);
}

TEST_F(ConstraintLayout, PrioritiesAndHandSetFramesSideBySide) {
    // A hand-placed view, and a constrained one that hangs below it and wants 300 wide but may not pass the edge.
    auto placed = UIView::create(CGRectMake(5, 2, 50, 10));
    auto hanging = UIView::create();
    root->addSubview(placed);
    root->addSubview(hanging);
    hanging->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(placed->mas_bottom()).offset(3);
        make.left().equalTo(placed->mas_right());
        make.width().mas_equalTo(300).priorityHigh();
        make.right().lessThanOrEqualTo(root).offset(-10);
        make.height().equalTo(placed);
    });
    root->layoutIfNeeded();
    EXPECT_EQ(hanging->frame(), CGRectMake(55, 15, 300, 10));
    placed->setFrame(CGRectMake(100, 0, 50, 20));
    root->layoutIfNeeded();
    EXPECT_EQ(hanging->frame(), CGRectMake(150, 23, 215, 20));
    // Made required, the width conflicts with the edge: the conflicting one is kept as a strong wish instead.
    hanging->constraints()[2]->setPriority(1000);
    root->layoutIfNeeded();
    EXPECT_EQ(hanging->frame().size.width, 215);
}

TEST_F(ConstraintLayout, SafeAreaComesFromTheScreen) {
    auto window = UIWindow::create();
    auto bar = UIView::create();
    window->addSubview(bar);
    bar->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(window);
        make.bottom().equalTo(window->mas_safeAreaLayoutGuideBottom());
        make.height().mas_equalTo(49);
    });
    window->layoutIfNeeded();
    EXPECT_EQ(bar->frame(), CGRectMake(0, 812 - 34 - 49, 375, 49));
    ScopedScreen small(ScreenProfile::phone(320, false));
    auto w2 = UIWindow::create();
    EXPECT_EQ(w2->safeAreaInsets().bottom, 0);
    EXPECT_EQ(w2->bounds().size, CGSizeMake(320, 568));
}

TEST_F(ConstraintLayout, TextChangesSettleOnTheBestLayoutEveryTime) {
    // Changing intrinsic sizes one after another must always reach the optimum, never stop half-way.
    auto title = UILabel::create();
    title->setFont(UIFont::systemFontOfSize(17));
    auto sub = UILabel::create();
    sub->setFont(UIFont::systemFontOfSize(13));
    sub->setContentCompressionResistancePriority(749, UILayoutConstraintAxis::horizontal);
    auto arrow = UIView::create();
    for (auto& v : std::vector<std::shared_ptr<UIView>>{title, sub, arrow})
        root->addSubview(v);
    title->mas_makeConstraints([&](ConstraintMaker& m) {
        m.left().equalTo(root).offset(16);
        m.centerY().equalTo(root);
    });
    arrow->mas_makeConstraints([&](ConstraintMaker& m) {
        m.right().equalTo(root).offset(-16);
        m.centerY().equalTo(root);
        m.size().mas_equalTo(CGSizeMake(8, 13));
    });
    sub->mas_makeConstraints([&](ConstraintMaker& m) {
        m.right().equalTo(arrow->mas_left()).offset(-8);
        m.left().greaterThanOrEqualTo(title->mas_right()).offset(2);
        m.centerY().equalTo(root);
    });
    struct Step {
        const char* title;
        std::string sub;
        double titleWidth, subWidth;
    };
    for (const Step& s : {Step{"隐私政策", std::string(60, 'x'), 68, 257}, Step{"关于", "v1.2", 34, 26},
                          Step{"关于2", "v1.2", 43, 26}, Step{"隐私政策", "x", 68, 7}}) {
        title->setText(s.title);
        sub->setText(s.sub);
        root->layoutIfNeeded();
        EXPECT_EQ(title->frame().size.width, s.titleWidth) << s.title;
        EXPECT_EQ(sub->frame().size.width, s.subWidth) << s.title;
        EXPECT_EQ(CGRectGetMaxX(sub->frame()), 343) << s.title;
    }
}

TEST_F(ConstraintLayout, RemovedAndForeignViewsDropOutOfTheSolution) {
    auto a = UIView::create(), b = UIView::create();
    root->addSubview(a);
    root->addSubview(b);
    a->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().top().equalTo(root);
        make.size().mas_equalTo(CGSizeMake(10, 10));
    });
    b->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(a->mas_right()).offset(5);
        make.top().equalTo(a);
        make.size().equalTo(a);
    });
    root->layoutIfNeeded();
    EXPECT_EQ(b->frame(), CGRectMake(15, 0, 10, 10));
    a->removeFromSuperview();
    root->layoutIfNeeded(); // b's constraints now point outside the tree: ignored, b keeps its frame
    EXPECT_EQ(b->frame(), CGRectMake(15, 0, 10, 10));
    a.reset(); // and once a is gone they are simply dead
    root->layoutIfNeeded();
    EXPECT_EQ(b->frame(), CGRectMake(15, 0, 10, 10));
    b->mas_remakeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(root); });
    root->layoutIfNeeded();
    EXPECT_EQ(b->frame(), root->bounds());
}

namespace {

// A small system built the same way twice: once with its constants as given, once with one constant changed in
// place afterwards. Both must reach the same solution.
struct SolverCase {
    const char* name;
    std::vector<std::pair<int, double>> changes; // constraint index, its new expression constant
};

struct Spec {
    LayoutSolver::Expression e;
    Rel r;
    double priority;
};

// Three boxes in a row of 300: pinned edges and gaps (required), widths that want their text size but may shrink
// (compression 750 / 749) or grow (hugging 251 / 250), a stretchy middle, and a height pair.
std::vector<Spec> rowOfBoxes(LayoutSolver::Variable v0) {
    auto x = [&](int i) { return v0 + LayoutSolver::Variable(i * 2); };
    auto w = [&](int i) { return v0 + LayoutSolver::Variable(i * 2 + 1); };
    auto h = v0 + 6;
    return {
        {{{{x(0), 1}}, -16}, Rel::equal, 1000},                                 // 0: x0 = 16
        {{{{x(1), 1}, {x(0), -1}, {w(0), -1}}, -8}, Rel::equal, 1000},          // 1: x1 = x0 + w0 + 8
        {{{{x(2), 1}, {x(1), -1}, {w(1), -1}}, -8}, Rel::greaterOrEqual, 1000}, // 2: x2 >= x1 + w1 + 8
        {{{{x(2), 1}, {w(2), 1}}, -284}, Rel::equal, 1000},                     // 3: x2 + w2 = 284
        {{{{w(0), 1}}, -120}, Rel::greaterOrEqual, 750},                        // 4: w0 >= 120
        {{{{w(0), 1}}, -120}, Rel::lessOrEqual, 251},                           // 5: w0 <= 120
        {{{{w(1), 1}}, -90}, Rel::greaterOrEqual, 749},                         // 6: w1 >= 90
        {{{{w(1), 1}}, -90}, Rel::lessOrEqual, 250},                            // 7: w1 <= 90
        {{{{w(2), 1}}, -40}, Rel::equal, 500},                                  // 8: w2 = 40
        {{{{w(2), 1}}, -20}, Rel::greaterOrEqual, 1000},                        // 9: w2 >= 20
        {{{{h, 1}}, -30}, Rel::lessOrEqual, 1000},                              // 10: h <= 30
        {{{{h, 1}}, -44}, Rel::equal, 300},                                     // 11: h = 44
    };
}

std::vector<double> solveFresh(std::vector<Spec> specs, const std::vector<std::pair<int, double>>& changes) {
    for (auto [index, constant] : changes)
        specs[std::size_t(index)].e.constant = constant;
    LayoutSolver s;
    auto v0 = s.newVariable();
    for (int i = 1; i < 7; ++i)
        s.newVariable();
    for (const Spec& sp : specs)
        (void)s.addConstraint(sp.e, sp.r, sp.priority);
    std::vector<double> values;
    for (LayoutSolver::Variable v = v0; v < v0 + 7; ++v)
        values.push_back(s.value(v));
    return values;
}

} // namespace

TEST(LayoutSolver, ChangedConstantsReachTheSameSolutionAsAFreshSolve) {
    // A text change moves both of a width's inequalities, as an intrinsic size does.
    const SolverCase cases[] = {
        {"pinned edge moves", {{0, -40}}},
        {"gap grows", {{1, -30}}},
        {"inequality gap grows until widths shrink", {{2, -60}}},
        {"right edge moves in", {{3, -200}}},
        {"right edge moves out", {{3, -400}}},
        {"first text grows past the room", {{4, -260}, {5, -260}}},
        {"first minimum alone grows past the room", {{4, -260}}},
        {"second text shrinks", {{6, -10}, {7, -10}}},
        {"second text grows, the first gives way", {{6, -200}, {7, -200}}},
        {"wish widens the last box", {{8, -150}}},
        {"required minimum squeezes the others", {{9, -200}}},
        {"height limit tightens", {{10, -10}}},
        {"height limit loosens past the wish", {{10, -60}}},
        {"height wish drops below the limit", {{11, -5}}},
    };
    for (const SolverCase& c : cases) {
        LayoutSolver s;
        auto v0 = s.newVariable();
        for (int i = 1; i < 7; ++i)
            s.newVariable();
        std::vector<LayoutSolver::ConstraintId> ids;
        for (const Spec& sp : rowOfBoxes(v0))
            ids.push_back(s.addConstraint(sp.e, sp.r, sp.priority));
        for (auto [index, constant] : c.changes)
            ASSERT_TRUE(s.setConstant(ids[std::size_t(index)], constant)) << c.name;
        std::vector<double> fresh = solveFresh(rowOfBoxes(v0), c.changes);
        for (LayoutSolver::Variable v = v0; v < v0 + 7; ++v)
            EXPECT_NEAR(s.value(v), fresh[v - v0], 1e-6) << c.name << ", variable " << v - v0;
        // And back again: the first solution returns.
        for (auto [index, constant] : c.changes)
            ASSERT_TRUE(s.setConstant(ids[std::size_t(index)], rowOfBoxes(v0)[std::size_t(index)].e.constant));
        std::vector<double> original = solveFresh(rowOfBoxes(v0), {});
        for (LayoutSolver::Variable v = v0; v < v0 + 7; ++v)
            EXPECT_NEAR(s.value(v), original[v - v0], 1e-6) << c.name << " (back), variable " << v - v0;
    }
}

TEST(LayoutSolver, ConflictingConstantChangeIsRefusedAndChangesNothing) {
    LayoutSolver s;
    auto x = s.newVariable(), w = s.newVariable();
    ASSERT_TRUE(s.addConstraint({{{x, 1}}, -10}, Rel::equal, 1000));
    ASSERT_TRUE(s.addConstraint({{{w, 1}}, 0}, Rel::greaterOrEqual, 1000));             // w >= 0
    auto edge = s.addConstraint({{{x, 1}, {w, 1}}, -100}, Rel::equal, 1000);            // x + w = 100
    auto redundant = s.addConstraint({{{x, 1}, {w, 1}}, -200}, Rel::lessOrEqual, 1000); // x + w <= 200
    ASSERT_TRUE(edge && redundant);
    EXPECT_FALSE(s.setConstant(edge, -5)); // w would be -5
    EXPECT_DOUBLE_EQ(s.value(w), 90);
    EXPECT_TRUE(s.setConstant(edge, -50));
    EXPECT_DOUBLE_EQ(s.value(w), 40);
    // A second required equality on the same expression is redundant: moving only one of them conflicts.
    auto twin = s.addConstraint({{{x, 1}, {w, 1}}, -50}, Rel::equal, 1000);
    ASSERT_TRUE(twin);
    EXPECT_FALSE(s.setConstant(twin, -60));
    EXPECT_DOUBLE_EQ(s.value(w), 40);
    EXPECT_FALSE(s.setConstant(12345, 0));
}

namespace {

// Rows of a title and a right-hand detail, stacked: the detail squeezes when the texts do not fit.
struct StackedRows {
    std::shared_ptr<UIView> root = UIView::create(CGRectMake(0, 0, 320, 400));
    std::vector<std::shared_ptr<UILabel>> titles, details;
    std::vector<std::shared_ptr<NSLayoutConstraint>> tops;

    StackedRows(const std::vector<std::string>& texts, const std::vector<double>& gaps) {
        std::shared_ptr<UIView> previous;
        for (std::size_t i = 0; i < gaps.size(); ++i) {
            auto title = UILabel::create(), detail = UILabel::create();
            title->setText(texts[2 * i]);
            detail->setText(texts[2 * i + 1]);
            detail->setContentCompressionResistancePriority(749, UILayoutConstraintAxis::horizontal);
            root->addSubview(title);
            root->addSubview(detail);
            auto made = title->mas_makeConstraints([&](ConstraintMaker& make) {
                if (previous)
                    make.top().equalTo(previous->mas_bottom()).offset(gaps[i]);
                else
                    make.top().equalTo(root).offset(gaps[i]);
                make.left().equalTo(root).offset(16);
            });
            tops.push_back(made[0]);
            detail->mas_makeConstraints([&](ConstraintMaker& make) {
                make.left().greaterThanOrEqualTo(title->mas_right()).offset(8);
                make.right().equalTo(root).offset(-16);
                make.centerY().equalTo(title);
            });
            titles.push_back(title);
            details.push_back(detail);
            previous = title;
        }
        root->layoutIfNeeded();
    }
};

} // namespace

TEST_F(ConstraintLayout, ChangesAfterTheFirstSolveMatchAFreshLayout) {
    // Constant and text changes take the engine's in-place path; a tree built with the final values takes the
    // full one. Both must place every view alike.
    std::vector<std::string> texts{"Name", "Li", "Phone", "138", "Address", "Road"};
    std::vector<double> gaps{10, 6, 6};
    StackedRows changed(texts, gaps);
    struct Step {
        int row;
        double gap;
        std::string title, detail;
    };
    for (const Step& step : {Step{1, 20, "Phone", std::string(60, '8')}, Step{0, 2, "Very long name here", "Li"},
                             Step{2, 0, "A", "Road"}, Step{1, 6, "Phone", "138"}}) {
        gaps[std::size_t(step.row)] = step.gap;
        texts[std::size_t(2 * step.row)] = step.title;
        texts[std::size_t(2 * step.row + 1)] = step.detail;
        changed.tops[std::size_t(step.row)]->setConstant(step.gap);
        changed.titles[std::size_t(step.row)]->setText(step.title);
        changed.details[std::size_t(step.row)]->setText(step.detail);
        changed.root->layoutIfNeeded();
        StackedRows fresh(texts, gaps);
        EXPECT_EQ(changed.root->recursiveDescription(), fresh.root->recursiveDescription()) << step.title;
    }
}

// A hand-set view whose constraints stay inside it (a table's cell) is solved apart from the rest of the tree. Moving
// it moves nothing inside it, and a constant or a text changed inside it while nothing else moved (the engine's
// pending path, no tree-wide change) shows on the next pass.
TEST_F(ConstraintLayout, HandSetContainerTakesEveryChangeInsideIt) {
    auto cell = UIView::create(CGRectMake(0, 50, 375, 60));
    root->addSubview(cell);
    auto title = UILabel::create();
    title->setFont(UIFont::systemFontOfSize(17));
    title->setText("Title");
    auto badge = UIView::create();
    cell->addSubview(title);
    cell->addSubview(badge);
    auto titleLeft = title->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(cell).offset(16);
        make.centerY().equalTo(cell);
    })[0];
    badge->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(title->mas_right()).offset(4);
        make.top().equalTo(title);
        make.size().mas_equalTo(CGSizeMake(10, 10));
    });
    root->layoutIfNeeded();
    EXPECT_EQ(title->frame(), CGRectMake(16, 19.5, 43, 21));
    EXPECT_EQ(badge->frame(), CGRectMake(63, 19.5, 10, 10));

    cell->setFrame(CGRectMake(0, 300, 375, 60));
    root->layoutIfNeeded();
    EXPECT_EQ(title->frame(), CGRectMake(16, 19.5, 43, 21));

    const auto generation = UIView::layoutGeneration();
    titleLeft->setConstant(30);
    title->setText("Title!!"); // 7 x 8.5 = 59.5 -> 60 wide
    EXPECT_EQ(UIView::layoutGeneration(), generation);
    root->layoutIfNeeded();
    EXPECT_EQ(title->frame(), CGRectMake(30, 19.5, 60, 21));
    EXPECT_EQ(badge->frame(), CGRectMake(94, 19.5, 10, 10));
}

// A position times a multiplier, or against a size, is read in the root's space; inside a hand-set view placed away
// from the root's origin it keeps that reading.
TEST_F(ConstraintLayout, PositionsReadInTheRootsSpaceKeepTheirReadingInsideHandSetViews) {
    auto box = UIView::create(CGRectMake(100, 0, 200, 40));
    root->addSubview(box);
    auto half = UIView::create(), edge = UIView::create();
    box->addSubview(half);
    box->addSubview(edge);
    half->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX().equalTo(box).multipliedBy(0.5); // 0.5 x 200 = 100 in the root, -10 in the box
        make.top().equalTo(box);
        make.size().mas_equalTo(CGSizeMake(20, 10));
    });
    edge->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(box->mas_width()).multipliedBy(0.5); // 100 in the root, 0 in the box
        make.top().equalTo(box).offset(20);
        make.size().mas_equalTo(CGSizeMake(20, 10));
    });
    root->layoutIfNeeded();
    EXPECT_EQ(half->frame(), CGRectMake(-10, 0, 20, 10));
    EXPECT_EQ(edge->frame(), CGRectMake(0, 20, 20, 10));
}

// Remade constraints of the same form take the place of the old ones with their new constants, one after the other.
// On the way a new constant can conflict with an old one not yet replaced (300 + the old width 100 passes the edge):
// that is no conflict of the new constraints, so nothing is logged and nothing is weakened.
TEST_F(ConstraintLayout, RemadeConstraintsOfTheSameFormReportNoConflictOnTheWay) {
    auto log = std::make_shared<LogLines>();
    Log::addLogger(log);
    auto view = UIView::create();
    root->addSubview(view);
    auto remake = [&](double left, double width) {
        view->mas_remakeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(root).offset(left);
            make.width().mas_equalTo(width);
            make.right().lessThanOrEqualTo(root);
            make.top().equalTo(root);
            make.height().mas_equalTo(10);
        });
        root->layoutIfNeeded();
    };
    remake(10, 100);
    EXPECT_EQ(view->frame(), CGRectMake(10, 0, 100, 10));
    remake(300, 50);
    EXPECT_EQ(view->frame(), CGRectMake(300, 0, 50, 10));
    remake(20, 355);
    EXPECT_EQ(view->frame(), CGRectMake(20, 0, 355, 10));
    EXPECT_EQ(log->text().find("unsatisfiable"), std::string::npos) << log->text();
    remake(20, 400); // a real conflict
    EXPECT_NE(log->text().find("unsatisfiable"), std::string::npos);
    Log::removeLogger(log);
}
