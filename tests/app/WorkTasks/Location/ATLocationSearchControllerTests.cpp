// The location picker: nearby places after the fix and after each drag, choosing and confirming, the list's two
// resting places, keyword search with its highlight and stale answers, "无结果", and a refused permission.
#include "LocationScreensFixture.h"

#include "WorkTasks/Location/ATLocationSearchCell.h"
#include "WorkTasks/Location/ATLocationSearchController.h"

#include "Shared/UIColor+ATAdditions.h"
#include "foundation/Utf16.h"
#include "packages/alert/AlertSheetController.h"
#include "uikit/views/UIKeyboard.h"

namespace {

// Opens the location picker on a navigation stack and follows a place from the map or the search
// list until it is handed back. Answers arrive later, so the tests wait with until for a visible
// result and use settle to let animations finish before they touch or measure anything. Two lists
// share one table and one confirm button: roundPois holds the places around the map's centre, tips
// those found by keyword. The chosen vector collects what confirming hands over, and it stays
// empty when the picker is cancelled.
struct Picker : LocationScreens {
    std::shared_ptr<ATLocationSearchController> picker = std::make_shared<ATLocationSearchController>();
    std::vector<std::tuple<std::string, std::string, double, double>> chosen;

    void open() {
        // Set before the push, so the picker has its callback from the moment it appears.
        picker->chooseMapPointBlock = [this](const std::string& n, const std::string& a, double lat, double lon) {
            chosen.emplace_back(n, a, lat, lon);
        };
        push(picker);
    }
    // Returns void because ASSERT_TRUE needs that. The extra 0.4 seconds let the list come to
    // rest, so that row centres are valid touch points.
    void waitForNearby() {
        ASSERT_TRUE(until([&] { return !picker->roundPois().empty(); }));
        settle(0.4);
    }
    // Sets the text and then calls the change block by hand, as the picker's search starts from
    // that block.
    void type(const std::string& text) {
        auto bar = picker->searchBar();
        bar->setText(text);
        if (bar->textDidChangedBlock)
            bar->textDidChangedBlock(text);
    }
    // Null when the table has no cell for the row or the cell is of another type.
    std::shared_ptr<ATLocationSearchCell> row(long i) {
        return std::dynamic_pointer_cast<ATLocationSearchCell>(picker->addressTable()->cellForRowAtIndexPath({0, i}));
    }
};

} // namespace

TEST_F(Picker, TheFixBringsNearbyPlacesWithRowZeroChosenAndConfirmHandsBackBd09) {
    open();
    // Either a hidden bar or a controller that reports it hidden will do.
    EXPECT_EQ(nav->navigationBar()->isHidden() || nav->isNavigationBarHidden(), true) << "no navigation bar";
    waitForNearby();
    EXPECT_EQ(picker->selectedRow(), 0);
    ASSERT_TRUE(picker->userLocation() && picker->userLocation()->rgcData);
    EXPECT_EQ(picker->userLocation()->rgcData->city, "合肥市");
    EXPECT_LE(picker->roundPois()[0].distance, picker->roundPois()[1].distance);
    // Geometry of a 375 x 812 phone with a home indicator.
    EXPECT_FLOAT_EQ(picker->topOriginY(), 88 + 134 + 40);
    EXPECT_FLOAT_EQ(picker->bottomOriginY(), 396 + 44);
    // The double negative asserts that the mark of row 1 is hidden.
    EXPECT_FALSE(row(1)->statusView.lock()->isHidden() == false) << "only the chosen row is marked";
    savePicture("location-picker-nearby", picker->mapView());

    // Choosing row 2 moves the map to it without a new nearby search.
    const auto before = picker->roundPois();
    TouchDriver touch(window);
    touch.tap(centerInWindow(*row(2)));
    settle(0.5);
    // The selection stays on row 2 after the map has moved, which tells this move apart from a
    // drag, where row 0 is chosen again.
    EXPECT_EQ(picker->selectedRow(), 2);
    EXPECT_NEAR(picker->mapView()->centerCoordinate().latitude, before[2].pt.latitude, 1e-9);
    (void)until([] { return false; }); // any late answer would land now
    EXPECT_EQ(picker->roundPois().size(), before.size());
    EXPECT_EQ(picker->roundPois()[0].uid, before[0].uid);

    // Dragging the map replaces the list and chooses row 0 again.
    const auto centre = picker->mapView()->centerCoordinate();
    // The finger goes left by 147 points and pulls the map with it, so the centre moves east and
    // its longitude grows.
    touch.pan({187, 300}, {40, 160});
    ASSERT_GT(picker->mapView()->centerCoordinate().longitude, centre.longitude) << "the map follows the finger";
    ASSERT_TRUE(until([&] { return picker->roundPois()[0].uid != before[0].uid; }));
    EXPECT_EQ(picker->selectedRow(), 0);

    // Copied before the tap, so the comparison does not depend on what the picker does with its
    // list on closing. The coordinates must come back exactly as the place had them.
    const BMKPoiInfo place = picker->roundPois()[0];
    touch.tap(centerInWindow(*picker->doneButton()));
    settle(0.5);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(std::get<0>(chosen[0]), place.name);
    EXPECT_EQ(std::get<1>(chosen[0]), place.address);
    EXPECT_DOUBLE_EQ(std::get<2>(chosen[0]), place.pt.latitude);
    EXPECT_DOUBLE_EQ(std::get<3>(chosen[0]), place.pt.longitude);
    EXPECT_EQ(nav->topViewController(), home);
    // The swipe back gesture belongs to the navigation controller, which outlives the picker, so
    // it has to be enabled again for the screen below.
    EXPECT_TRUE(nav->interactivePopGestureRecognizer()->isEnabled());
}

TEST_F(Picker, ConfirmBeforeAnyPlaceStaysAndCancelHandsNothingBack) {
    // Must come before open, or the picker could already have received a position.
    ScriptedLocation::shared().setPosition(std::nullopt); // the fix never comes
    open();
    // Confirming without a place is ignored: no callback, and the picker stays on top.
    picker->navRightClick();
    settle(0.1);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(nav->topViewController(), picker);
    TouchDriver touch(window);
    touch.tap(centerInWindow(*picker->cancelButton()));
    settle(0.5);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(nav->topViewController(), home);
}

TEST_F(Picker, TheListRestsBelowOrAboveByHowFarItIsDragged) {
    open();
    waitForNearby();
    auto table = picker->addressTable();
    TouchDriver touch(window);
    const double bottom = picker->bottomOriginY();
    // 31.25 points is the snap distance on a 375-point screen: a shorter drag falls back.
    touch.pan({187, bottom + 100}, {187, bottom + 100 - 25}, 0.3, 10);
    settle(0.5);
    EXPECT_DOUBLE_EQ(table->frame().origin.y, bottom);
    EXPECT_EQ(picker->topOrBottom(), 0u);
    // 80 points exceed the snap distance, so the list travels the rest of the way up by itself and
    // topOrBottom changes from 0 to 1.
    touch.pan({187, bottom + 100}, {187, bottom + 100 - 80}, 0.3, 10);
    settle(0.5);
    EXPECT_DOUBLE_EQ(table->frame().origin.y, picker->topOriginY());
    EXPECT_EQ(picker->topOrBottom(), 1u);
    // The map rises by half of the list's travel: (440 - 262) * -0.5 = -89.
    EXPECT_FLOAT_EQ(static_cast<float>(picker->mapView()->frame().origin.y),
                    (picker->bottomOriginY() - picker->topOriginY()) * -0.5f);
    savePicture("location-picker-raised", picker->mapView());
    picker->tapHideView();
    settle(0.5);
    EXPECT_DOUBLE_EQ(table->frame().origin.y, bottom);
}

TEST_F(Picker, SearchHighlightsTheKeyAndAStaleAnswerNeverWins) {
    open();
    waitForNearby();
    picker->clickSearchBtn();
    settle(0.5);
    EXPECT_TRUE(picker->searchViewDisplayed());
    EXPECT_FALSE(picker->searchBgView()->isHidden());
    type("小");
    // Typed without waiting for the answer to the first key. A place that matches only "小" would
    // show that the older answer had replaced the newer one.
    type("小区");
    ASSERT_TRUE(until([&] { return !picker->tips().empty(); }));
    settle(0.3);
    for (const auto& p : picker->tips())
        EXPECT_TRUE(p.name.find("小区") != std::string::npos || p.address.find("小区") != std::string::npos)
            << "only the newer key's places: " << p.name;
    EXPECT_FALSE(picker->doneButton()->isEnabled()) << "no search row chosen yet";
    auto cell = row(0);
    ASSERT_TRUE(cell);
    const auto name = cell->nameLabel.lock()->attributedText();
    // Attributes are indexed by UTF-16 unit, while the name is UTF-8, where these characters take
    // three bytes each. The search therefore runs on the converted string.
    const auto at = Utf16::fromUtf8(picker->tips()[0].name).find(u"小区");
    ASSERT_NE(at, std::u16string::npos);
    EXPECT_EQ(name.attributesAtIndex(at).foregroundColor, UIColor_colorWithHex(0xFFAA24));
    savePicture("location-picker-search", picker->mapView());

    TouchDriver touch(window);
    touch.tap(centerInWindow(*row(1)));
    settle(0.3);
    EXPECT_TRUE(picker->doneButton()->isEnabled());
    // Row 1 of the table shows tips()[1], so confirming has to return this place and not the one
    // still selected in the nearby list.
    const BMKPoiInfo place = picker->tips()[1];
    picker->navRightClick();
    settle(0.5);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(std::get<0>(chosen[0]), place.name);
}

TEST_F(Picker, NoResultDisablesConfirmUntilPlacesArriveAgain) {
    open();
    waitForNearby();
    picker->clickSearchBtn();
    settle(0.5);
    // "%", "_" and the quote have a meaning in SQL patterns and strings, so they must be searched
    // as plain characters. The long key and the emoji cover length and characters outside the
    // basic plane.
    for (const std::string& key : {std::string("%"), std::string("_"), std::string("'"), std::string(1000, 'x'),
                                   std::string("\xF0\x9F\x98\x80")}) {
        type(key);
        ASSERT_TRUE(until([&] { return picker->footerText() == "无结果"; })) << key;
        EXPECT_FALSE(picker->doneButton()->isEnabled());
        // Clearing the key also resets the footer. Otherwise the "无结果" of one key would satisfy
        // the wait for the next at once.
        type("");
        EXPECT_EQ(picker->footerText(), "") << "a cleared key shows a blank footer";
    }
    type("\xF0\x9F\x98\x80");
    ASSERT_TRUE(until([&] { return picker->footerText() == "无结果"; }));
    savePicture("location-picker-no-result", picker->mapView());
    picker->clickCancelSearchBtn();
    settle(0.5);
    EXPECT_FALSE(picker->searchViewDisplayed());
    // Leaving the search brings back the nearby places, and with them a row that can be confirmed.
    EXPECT_TRUE(picker->doneButton()->isEnabled());

    // Nearby: a spot with no place, then a drag back to the city.
    picker->mapView()->setCenterCoordinate({48.85, 2.35});
    // The centre was set from code, so the test itself reports the change as a gesture, the kind
    // of move that starts a nearby search.
    picker->mapView_regionDidChangeAnimated(*picker->mapView(), false, BMKRegionChangeReasonGesture);
    ASSERT_TRUE(until([&] { return picker->footerText() == "无结果"; }));
    EXPECT_FALSE(picker->doneButton()->isEnabled());
    picker->mapView()->setCenterCoordinate(kHefei);
    picker->mapView_regionDidChangeAnimated(*picker->mapView(), false, BMKRegionChangeReasonGesture);
    ASSERT_TRUE(until([&] { return !picker->roundPois().empty(); }));
    EXPECT_TRUE(picker->doneButton()->isEnabled()) << "places again enable 确定";
}

TEST_F(Picker, ARefusedPermissionSaysSoThenOffersTheSettings) {
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::denied);
    // Declares the settings scheme as installed, so that the address opened below can be handled.
    UIApplication::sharedApplication().setInstalledSchemes({"app-settings"});
    open();
    ASSERT_TRUE(until([&] { return nav->presentedViewController() != nullptr; }));
    auto alert = std::dynamic_pointer_cast<AlertSheetController>(nav->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(picker->userLocation(), std::nullopt);
    savePicture("location-picker-denied", picker->mapView());
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[0]->title, "取消");
    EXPECT_EQ(alert->actions()[1]->title, "去设置");
    // Runs the action's handler directly instead of tapping it, as only the opened address matters
    // here.
    alert->actions()[1]->handler(*alert->actions()[1]);
    ASSERT_FALSE(UIApplication::sharedApplication().openedURLs().empty());
    EXPECT_EQ(UIApplication::sharedApplication().openedURLs().back(), "app-settings:");
    // The map's centre still gets its nearby places.
    ASSERT_TRUE(until([&] { return !picker->roundPois().empty(); }));
}

TEST(ATLocationSearchCell, TheHighlightColoursTheFirstWholeOccurrenceOnly) {
    const UIFont font = UIFont::systemFontOfSize(16);
    const UIColor plain = UIColor_colorWithHex(0x141719), mark = UIColor_colorWithHex(0xFFAA24);
    // Indexes count UTF-16 units: the emoji takes 0 and 1, the first "花园" 2 and 3, the second
    // starts at 4.
    auto s = ATLocationSearchCell::highlighted("😀花园花园", "花园", font, plain);
    EXPECT_EQ(s.attributesAtIndex(0).foregroundColor, plain) << "the emoji stays whole and plain";
    EXPECT_EQ(s.attributesAtIndex(2).foregroundColor, mark);
    EXPECT_EQ(s.attributesAtIndex(3).foregroundColor, mark);
    EXPECT_EQ(s.attributesAtIndex(4).foregroundColor, plain) << "only the first occurrence";
    // A key that is itself a surrogate pair is coloured on both units, 1 and 2, and the letter at
    // 3 stays plain.
    auto e = ATLocationSearchCell::highlighted("a😀b", "😀", font, plain);
    EXPECT_EQ(e.attributesAtIndex(1).foregroundColor, mark);
    EXPECT_EQ(e.attributesAtIndex(2).foregroundColor, mark);
    EXPECT_EQ(e.attributesAtIndex(3).foregroundColor, plain);
    // An empty key marks nothing.
    EXPECT_EQ(ATLocationSearchCell::highlighted("abc", "", font, plain).attributesAtIndex(0).foregroundColor, plain);
}
