// The desktop host's input translation without a display: the mouse as one finger, the wheel as a drag of the
// scroll view under the pointer, typed and composed text, editing keys and the clipboard, and SDL events.
#include "host/HostInput.h"

#include "foundation/RunLoop.h"
#include "support/TestClock.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIPasteboard.h"
#include "uikit/controls/UITextField.h"
#include "uikit/controls/UITextView.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIKeyboard.h"
#include "uikit/views/UILongPressGestureRecognizer.h"
#include "uikit/views/UIScrollView.h"

#include <gtest/gtest.h>

namespace {

struct Host : ::testing::Test {
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile{}};
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    HostInput input{window, 1};

    void SetUp() override {
        UIKeyboard::shared().reset();
        UIPasteboard::generalPasteboard().setString(std::nullopt);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        if (auto r = UIResponder::currentFirstResponder())
            r->resignFirstResponder();
    }
    void wait(double seconds) {
        const double end = clock.now() + seconds;
        while (clock.now() < end) {
            clock.advance(0.01);
            while (RunLoop::main().runOnce()) {}
        }
    }
    std::shared_ptr<UITextField> focusedField(const std::string& text = "") {
        auto field = std::make_shared<UITextField>(CGRectMake(10, 100, 300, 40));
        window->addSubview(field);
        EXPECT_TRUE(field->becomeFirstResponder());
        field->insertText(text);
        return field;
    }
};

TEST_F(Host, MousePressAndReleaseIsOneTapOnAControl) {
    auto button = UIButton::buttonWithType(UIButtonType::custom);
    button->setFrame(CGRectMake(50, 50, 100, 40));
    window->addSubview(button);
    int taps = 0;
    button->addAction([&](UIControl&) { ++taps; }, UIControlEventTouchUpInside);

    input.mouseDown({60, 60});
    EXPECT_TRUE(input.isPressed());
    input.mouseMove({70, 62});
    input.mouseUp({70, 62});
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(input.isPressed());

    // Released outside: no tap, as with a finger.
    input.mouseDown({60, 60});
    input.mouseMove({300, 400});
    input.mouseUp({300, 400});
    EXPECT_EQ(taps, 1);
}

TEST_F(Host, HeldButtonIsALongPressAndADragScrolls) {
    auto scroll = UIScrollView::create(CGRectMake(0, 0, 375, 600));
    scroll->setContentSize({375, 3000});
    window->addSubview(scroll);
    auto press = std::make_shared<UILongPressGestureRecognizer>();
    int began = 0;
    press->addAction([&](UIGestureRecognizer& r) {
        if (r.state() == UIGestureRecognizerState::began)
            ++began;
    });
    scroll->addGestureRecognizer(press);

    input.mouseDown({100, 300});
    wait(0.8);
    input.mouseUp({100, 300});
    EXPECT_EQ(began, 1);

    input.mouseDown({100, 400});
    for (int i = 1; i <= 10; ++i) {
        wait(0.02);
        input.mouseMove({100, 400.0 - 20 * i});
    }
    wait(0.2);
    input.mouseMove({100, 200});
    input.mouseUp({100, 200});
    EXPECT_NEAR(scroll->contentOffset().y, 200, 1);
}

TEST_F(Host, WheelScrollsTheScrollViewUnderThePointerAndDecelerates) {
    auto scroll = UIScrollView::create(CGRectMake(0, 100, 375, 500));
    scroll->setContentSize({375, 5000});
    window->addSubview(scroll);
    auto plain = UIView::create(CGRectMake(0, 650, 375, 100));
    window->addSubview(plain);

    input.wheel({100, 700}, 0, -3); // not over a scroll view: nothing
    EXPECT_FALSE(input.isWheeling());

    for (int i = 0; i < 4; ++i) {
        input.wheel({100, 300}, 0, -1); // towards the user: shows what is below
        wait(0.02);
    }
    EXPECT_TRUE(input.isWheeling());
    EXPECT_NEAR(scroll->contentOffset().y, 4 * HostInput::kWheelStep, 1);
    EXPECT_TRUE(scroll->isDragging());
    wait(HostInput::kWheelPause + 0.05); // the pause lifts the finger; the release flings on
    EXPECT_FALSE(input.isWheeling());
    EXPECT_FALSE(scroll->isDragging());
    wait(3);
    EXPECT_GT(scroll->contentOffset().y, 4 * HostInput::kWheelStep + 20);

    const double before = scroll->contentOffset().y;
    input.wheel({100, 300}, 0, 2); // away from the user: back up
    input.endWheel();
    wait(3);
    EXPECT_LT(scroll->contentOffset().y, before);
}

TEST_F(Host, TypedAndComposedTextReachTheFirstResponder) {
    auto field = focusedField();
    EXPECT_TRUE(UIKeyboard::shared().isVisible());
    input.textInput("ab");
    // An input method composes pinyin, moves its caret, then commits the characters.
    input.textEditing("ni", 2, 0);
    EXPECT_EQ(field->text(), "abni");
    ASSERT_TRUE(field->markedTextRange());
    EXPECT_EQ(field->markedTextRange()->location, 2u);
    EXPECT_EQ(field->markedTextRange()->length, 2u);
    input.textEditing("你好", 1, 1); // caret after the first character, the second selected
    EXPECT_EQ(field->text(), "ab你好");
    EXPECT_EQ(field->selectedRange().location, 3u);
    EXPECT_EQ(field->selectedRange().length, 1u);
    input.textInput("你好");
    EXPECT_EQ(field->text(), "ab你好");
    EXPECT_FALSE(field->markedTextRange());
    // A composition that is cancelled leaves nothing behind.
    input.textEditing("x", 1, 0);
    input.textEditing("", 0, 0);
    EXPECT_EQ(field->text(), "ab你好");

    // Caret counts beyond the BMP are UTF-16 units: an emoji is two.
    auto view = UITextView::create(CGRectMake(0, 200, 300, 200));
    window->addSubview(view);
    ASSERT_TRUE(view->becomeFirstResponder());
    input.textEditing("😀a", 1, 0);
    EXPECT_EQ(view->selectedRange().location, 2u);
    input.textInput("😀a");
    input.key(HostKey::enter);
    input.key(HostKey::tab);
    EXPECT_EQ(view->text(), "😀a\n\t");
}

TEST_F(Host, EditingKeysAndTheClipboard) {
    auto field = focusedField("a😀bc");
    struct Step {
        HostKey key;
        std::string text;
        std::size_t caret;
        std::size_t selected;
    };
    // The caret starts after "c" (unit 5).
    const Step steps[] = {
        {HostKey::left, "a😀bc", 4, 0},
        {HostKey::backspace, "a😀c", 3, 0},
        {HostKey::left, "a😀c", 1, 0}, // over the pair in one step
        {HostKey::deleteForward, "ac", 1, 0},
        {HostKey::right, "ac", 2, 0},
        {HostKey::deleteForward, "ac", 2, 0}, // nothing after the caret
        {HostKey::home, "ac", 0, 0},
        {HostKey::end, "ac", 2, 0},
        {HostKey::up, "ac", 0, 0},
        {HostKey::down, "ac", 2, 0},
        {HostKey::selectAll, "ac", 0, 2},
        {HostKey::copy, "ac", 0, 2},
        {HostKey::right, "ac", 2, 0},
        {HostKey::paste, "acac", 4, 0},
        {HostKey::selectAll, "acac", 0, 4},
        {HostKey::cut, "", 0, 0},
    };
    for (const Step& s : steps) {
        input.key(s.key);
        EXPECT_EQ(field->text(), s.text) << int(s.key);
        EXPECT_EQ(field->selectedRange().location, s.caret) << int(s.key);
        EXPECT_EQ(field->selectedRange().length, s.selected) << int(s.key);
    }
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "acac");

    // A password is never copied or cut.
    field->secureTextEntry = true;
    field->insertText("secret");
    input.key(HostKey::selectAll);
    EXPECT_FALSE(input.key(HostKey::copy));
    EXPECT_FALSE(input.key(HostKey::cut));
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "acac");

    // Tab moves on to the next text input in reading order, and round again.
    auto below = std::make_shared<UITextField>(CGRectMake(10, 300, 300, 40));
    window->addSubview(below);
    EXPECT_TRUE(input.key(HostKey::tab));
    EXPECT_TRUE(below->isFirstResponder());
    EXPECT_TRUE(input.key(HostKey::tab));
    EXPECT_TRUE(field->isFirstResponder());

    // A view that takes focus for a hidden field of its own (the code boxes) stands in the order at its own place:
    // between the two fields, although its field is hidden.
    struct Boxes : UIView {
        using UIView::UIView;
        bool canBecomeFirstResponder() const override { return true; }
    };
    auto boxes = std::make_shared<Boxes>(CGRectMake(10, 200, 300, 40));
    auto hidden = std::make_shared<UITextField>(CGRectZero);
    hidden->setHidden(true);
    boxes->addSubview(hidden);
    window->addSubview(boxes);
    EXPECT_TRUE(input.key(HostKey::tab));
    EXPECT_TRUE(hidden->isFirstResponder());
    input.textInput("12");
    EXPECT_EQ(hidden->text(), "12");
    EXPECT_TRUE(input.key(HostKey::tab));
    EXPECT_TRUE(below->isFirstResponder());
    boxes->removeFromSuperview();
    EXPECT_TRUE(input.key(HostKey::tab));
    EXPECT_TRUE(field->isFirstResponder());

    // Without a text input the keys do nothing.
    field->resignFirstResponder();
    below->resignFirstResponder();
    EXPECT_FALSE(input.key(HostKey::backspace));
    input.textInput("lost");
    EXPECT_EQ(field->text(), "secret");
}

TEST_F(Host, PasteboardTextFollowsTheDesktopClipboard) {
    std::optional<std::string> desktop = "from the desktop";
    UIPasteboard& board = UIPasteboard::generalPasteboard();
    board.setTextBackend({[&] { return desktop; }, [&](const std::string& t) { desktop = t; }});
    EXPECT_EQ(board.string(), "from the desktop");
    auto field = focusedField();
    input.key(HostKey::paste);
    EXPECT_EQ(field->text(), "from the desktop");
    board.setString("from the app");
    EXPECT_EQ(desktop, "from the app");
    desktop.reset();
    EXPECT_FALSE(board.hasStrings());
    board.setTextBackend({});
    EXPECT_EQ(board.string(), "from the app");
}

TEST_F(Host, SdlEventsMapOntoTouchesTextAndKeys) {
    HostInput doubled{window, 2}; // two desktop pixels per point
    auto button = UIButton::buttonWithType(UIButtonType::custom);
    button->setFrame(CGRectMake(50, 50, 100, 40));
    window->addSubview(button);
    int taps = 0;
    button->addAction([&](UIControl&) { ++taps; }, UIControlEventTouchUpInside);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 120; // point 60
    e.button.y = 120;
    EXPECT_TRUE(doubled.handleSdlEvent(e));
    e.type = SDL_MOUSEBUTTONUP;
    EXPECT_TRUE(doubled.handleSdlEvent(e));
    EXPECT_EQ(taps, 1);
    e.button.x = 20; // point 10: outside at scale 2, inside at scale 1 it would be outside too
    e.type = SDL_MOUSEBUTTONDOWN;
    doubled.handleSdlEvent(e);
    e.type = SDL_MOUSEBUTTONUP;
    doubled.handleSdlEvent(e);
    EXPECT_EQ(taps, 1);

    auto field = focusedField();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "工长");
    EXPECT_TRUE(doubled.handleSdlEvent(text));
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    std::snprintf(edit.edit.text, sizeof edit.edit.text, "%s", "gz");
    edit.edit.start = 2;
    doubled.handleSdlEvent(edit);
    EXPECT_EQ(field->text(), "工长gz");
    ASSERT_TRUE(field->markedTextRange());

    struct KeyCase {
        SDL_Keycode sym;
        Uint16 mod;
        std::optional<HostKey> key;
    };
    const KeyCase keys[] = {
        {SDLK_BACKSPACE, 0, HostKey::backspace},
        {SDLK_DELETE, 0, HostKey::deleteForward},
        {SDLK_RETURN, 0, HostKey::enter},
        {SDLK_KP_ENTER, 0, HostKey::enter},
        {SDLK_TAB, 0, HostKey::tab},
        {SDLK_HOME, 0, HostKey::home},
        {SDLK_a, KMOD_LCTRL, HostKey::selectAll},
        {SDLK_c, KMOD_RCTRL, HostKey::copy},
        {SDLK_x, KMOD_LGUI, HostKey::cut},
        {SDLK_v, KMOD_LCTRL, HostKey::paste},
        {SDLK_a, 0, std::nullopt},
        {SDLK_F5, 0, std::nullopt},
    };
    for (const KeyCase& k : keys) {
        SDL_Keysym sym{};
        sym.sym = k.sym;
        sym.mod = k.mod;
        EXPECT_EQ(HostInput::keyFromSdl(sym), k.key) << k.sym;
    }
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    doubled.handleSdlEvent(key); // removes the marked composition
    EXPECT_EQ(field->text(), "工长");
}

} // namespace
