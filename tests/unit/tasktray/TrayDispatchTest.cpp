// The shell's callbacks: which call each mouse message becomes, the guard
// against callbacks that arrive during a dispatch, the foreground step and the
// popup menus.
#include "TrayFixture.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// SetUp parks the pointer here, so positions in the log read "300,400". The two numbers differ, so
// swapped axes would show.
constexpr plat::Point kCursor{300, 400};

// Holds one shown component, identifier 1 in a fresh list, whose four mouse events are written to
// one log. Tests that assign an event themselves replace the recording handler for that event and
// leave the others recording.
class TrayDispatchTest : public TrayTest {
protected:
    // The base SetUp comes first because ShownTray needs the form and the program's icon that it
    // makes.
    void SetUp() override {
        TrayTest::SetUp();
        desktop.SetCursorPos(kCursor);
        tray = ShownTray();
        Record(tray);
    }

    // Every event of the component, as "what button shift x,y".
    void Record(TTaskTray* t) {
        // A double click carries neither shift state nor position, so its entry ends after the
        // button number.
        t->OnDblClick = [this](vcl::TObject* sender, vcl::TMouseButton button) {
            Log(sender, "dblclick " + std::to_string(button));
        };
        t->OnMouseDown = [this](vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
            Log(sender, "down " + std::to_string(button) + " " + std::to_string(shift) + " " + At(x, y));
        };
        t->OnMouseMove = [this](vcl::TObject* sender, vcl::TShiftState shift, int x, int y) {
            Log(sender, "move " + std::to_string(shift) + " " + At(x, y));
        };
        t->OnMouseUp = [this](vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
            Log(sender, "up " + std::to_string(button) + " " + std::to_string(shift) + " " + At(x, y));
        };
    }
    static std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    // Besides recording, this checks that the sender is the fixture's own component and that the
    // guard is up during the event. Recording a second component through it would therefore fail,
    // which is why tests with two components give the other one a log of its own.
    void Log(vcl::TObject* sender, std::string what) {
        EXPECT_EQ(sender, tray) << what;
        EXPECT_TRUE(TaskTray::InTrayMessage()) << what;
        log.push_back(std::move(what));
    }

    // The shell posts the callback; our program handles what is waiting.
    void Press(plat::Msg mouseMessage, std::uint32_t uid = 1) {
        // Pressing only queues the callback; nothing reaches the component until Pump. A failed
        // ASSERT here leaves this helper, not the test that called it.
        ASSERT_TRUE(desktop.PressTrayIcon(uid, mouseMessage));
        desktop.Pump();
    }
    plat::Hwnd Window() { return TaskTray::NotifyWindow()->Handle(); }

    // The form owns both the menu and its item, so the tests do not free them. The single
    // captioned item is what MenuCaptions later uses to tell which menu was opened.
    vcl::TPopupMenu* NewMenu(const char* caption) {
        auto* menu = new vcl::TPopupMenu(form);
        auto* item = new vcl::TMenuItem(form);
        item->SetCaption(caption);
        menu->Items()->Add(item);
        return menu;
    }
    std::vector<std::string> MenuCaptions() const {
        std::vector<std::string> out;
        for (const auto& shown : desktop.MenusShown()) out.push_back(shown.items.at(0).captionUtf8);
        return out;
    }

    // Owned by the form, so it is not freed here.
    TTaskTray* tray = nullptr;
    std::vector<std::string> log;
};

// ---------------------------------------------------------------- the table

struct DispatchCase {
    plat::Msg mouseMessage;
    const char* call;  // "" when nothing is called
};
// Found by GoogleTest through argument lookup; a failing case then names its message as 0x204
// instead of dumping the bytes of the struct.
void PrintTo(const DispatchCase& c, std::ostream* os) { *os << std::hex << "0x" << c.mouseMessage; }

class TrayDispatchTableTest : public TrayDispatchTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(TrayDispatchTableTest, EachMouseMessageBecomesItsCall) {
    const DispatchCase& c = GetParam();
    Press(c.mouseMessage);
    // ElementsAre asks for exactly one entry, so a message that raised its own event plus a second
    // one fails as well.
    if (*c.call == '\0')
        EXPECT_THAT(log, IsEmpty());
    else
        EXPECT_THAT(log, ElementsAre(c.call));
    EXPECT_FALSE(TaskTray::InTrayMessage());
}

// An entry reads button, shift state, position. The shift state of a press or release is 8 shifted
// left by the button number: button 2 gives 8 << 2 = 32, the same going down and up. A move
// carries 0.
INSTANTIATE_TEST_SUITE_P(Messages, TrayDispatchTableTest,
                         ::testing::Values(DispatchCase{0x0200, "move 0 300,400"},
                                           DispatchCase{0x0201, "down 0 8 300,400"},
                                           DispatchCase{0x0202, "up 0 8 300,400"},
                                           DispatchCase{0x0203, "dblclick 0"},
                                           DispatchCase{0x0204, "down 1 16 300,400"},
                                           DispatchCase{0x0205, "up 1 16 300,400"},
                                           DispatchCase{0x0206, "dblclick 1"},
                                           DispatchCase{0x0207, "down 2 32 300,400"},
                                           DispatchCase{0x0208, "up 2 32 300,400"},
                                           DispatchCase{0x0209, ""},   // the middle double click
                                           DispatchCase{0x020A, ""},   // the wheel
                                           DispatchCase{0x0000, ""},
                                           DispatchCase{0x0401, ""}));

// ---------------------------------------------------------------- which component, where

TEST_F(TrayDispatchTest, TheIdentifierPicksTheComponent) {
    TTaskTray* second = ShownTray();  // identifier 2
    std::vector<std::string> secondLog;
    // Not recorded through Log, which would reject this sender. The first component keeps
    // recording, so a callback sent to the wrong one shows up in log.
    second->OnMouseUp = [&](vcl::TObject* sender, vcl::TMouseButton, vcl::TShiftState, int, int) {
        EXPECT_EQ(sender, second);
        secondLog.push_back("up");
    };
    Press(plat::kWmLButtonUp, 2);
    EXPECT_THAT(log, IsEmpty());
    EXPECT_THAT(secondLog, ElementsAre("up"));

    // The icon is shown, so the shell now holds it under 9 and can be asked to press that number.
    second->SetIconID(9);
    Press(plat::kWmLButtonUp, 9);
    EXPECT_THAT(secondLog, ElementsAre("up", "up"));

    // Identifiers are 32 bits wide: 0x10001 is not the first component's 1.
    second->SetIconID(0x10001);
    Press(plat::kWmLButtonUp, 0x10001);
    EXPECT_THAT(secondLog, ElementsAre("up", "up", "up"));
    // A lookup that kept just the low 16 bits would turn 0x10001 into 1 and leave an entry here.
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(TrayDispatchTest, AnUnknownIdentifierDoesNothingAndLeavesTheGuardAsItWas) {
    // Posted straight to the callback window, with the identifier as the first parameter and the
    // mouse message as the second, because the shell holds no icon 99 that could be pressed.
    desktop.PostToOurProgram(Window(), TaskTray::TrayCallbackMessage, 99, plat::kWmLButtonDown);
    desktop.Pump();
    EXPECT_THAT(log, IsEmpty());
    EXPECT_FALSE(TaskTray::InTrayMessage());

    // During a dispatch the guard is up; an unknown identifier must not lower it.
    bool guardAfter = false;
    tray->OnMouseUp = [&](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
        // Sent, not posted: the nested callback has run to its end before the next line reads the
        // guard.
        plat::SendMessageA(Window(), TaskTray::TrayCallbackMessage, 99, plat::kWmLButtonDown);
        guardAfter = TaskTray::InTrayMessage();
    };
    Press(plat::kWmLButtonUp);
    EXPECT_TRUE(guardAfter);
    EXPECT_FALSE(TaskTray::InTrayMessage());
}

TEST_F(TrayDispatchTest, ThePositionIsTheCursorWhenTheCallbackIsHandled) {
    desktop.SetCursorPos({10, 20});
    // The callback is only queued here. Moving the cursor before Pump separates posting from
    // handling, so "10,20" in the log would mean the position was taken too early. The negative x
    // must also arrive with its sign.
    ASSERT_TRUE(desktop.PressTrayIcon(1, plat::kWmMouseMove));
    desktop.SetCursorPos({-5, 700});  // a second screen to the left
    desktop.Pump();
    EXPECT_THAT(log, ElementsAre("move 0 -5,700"));
}

TEST_F(TrayDispatchTest, WithoutACursorPositionTheOriginIsPassed) {
    // The cursor still stands at 300,400, so the zeros in the log can only come from the failed
    // query.
    desktop.FailGetCursorPos(true);
    Press(plat::kWmLButtonUp);
    EXPECT_THAT(log, ElementsAre("up 0 8 0,0"));
}

// ---------------------------------------------------------------- the guard

TEST_F(TrayDispatchTest, ACallbackArrivingWhileMouseDownHandlesMessagesIsDropped) {
    // Both callbacks are queued before the pump. Dispatching the press handles waiting messages
    // while the guard is up, so the release is taken from the queue there and dropped, not kept
    // for later.
    ASSERT_TRUE(desktop.PressTrayIcon(1, plat::kWmRButtonDown));
    ASSERT_TRUE(desktop.PressTrayIcon(1, plat::kWmRButtonUp));  // waits while the press is dispatched
    desktop.Pump();
    EXPECT_THAT(log, ElementsAre("down 1 16 300,400"));
    EXPECT_FALSE(TaskTray::InTrayMessage());

    // The same message gets through once the guard is down, so it was the guard that swallowed the
    // first one.
    Press(plat::kWmRButtonUp);
    EXPECT_THAT(log, ElementsAre("down 1 16 300,400", "up 1 16 300,400"));
}

TEST_F(TrayDispatchTest, ACallbackArrivingWhileAMenuIsOpenIsDroppedAndTheNextIsHandled) {
    tray->SetPopupMenuR(NewMenu("Menu"));
    // Plays the user at the open menu: callbacks arrive 50 and 60 ms in, and the menu closes at
    // 200 ms with 0, no item chosen.
    desktop.SetMenuHandler([this](const std::vector<sim::MenuItem>&, plat::Point, plat::Hwnd) {
        // The user moves over the icon and clicks it while the menu is open.
        desktop.After(50, [this] { desktop.PressTrayIcon(1, plat::kWmMouseMove); });
        desktop.After(60, [this] { desktop.PressTrayIcon(1, plat::kWmLButtonDown); });
        return sim::MenuChoice{0, 200};
    });
    const std::uint32_t start = desktop.Now();

    Press(plat::kWmRButtonDown);
    EXPECT_GE(desktop.Now() - start, 200u) << "the menu stayed open in virtual time";
    // Press has already pumped once. A second pump would bring up a callback that had merely been
    // delayed, so the log shows that both were dropped.
    desktop.Pump();
    EXPECT_THAT(log, ElementsAre("down 1 16 300,400"));
    EXPECT_FALSE(TaskTray::InTrayMessage());

    Press(plat::kWmLButtonDown);
    EXPECT_THAT(log, ElementsAre("down 1 16 300,400", "down 0 8 300,400"));
}

TEST_F(TrayDispatchTest, AnEventHandlerThatRaisesLowersTheGuardAndTheNextCallbackIsHandled) {
    // If the guard were lowered only on the normal way out, this exception would leave it up and
    // every later callback of the icon would be dropped.
    tray->OnDblClick = [](vcl::TObject*, vcl::TMouseButton) { throw vcl::Exception("失敗しました"); };
    Press(plat::kWmLButtonDblClk);
    EXPECT_FALSE(TaskTray::InTrayMessage());
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u) << "the error reaches the standard error box";
    // The box adds a full stop to the text of the exception.
    EXPECT_EQ(desktop.MessageBoxes()[0].textUtf8, "失敗しました.");

    Press(plat::kWmLButtonUp);
    EXPECT_THAT(log, ElementsAre("up 0 8 300,400"));
}

// ---------------------------------------------------------------- foreground step

TEST_F(TrayDispatchTest, APressBringsTheOwnerFormToTheForegroundFirst) {
    // Another program holds the foreground, so the step has something to change.
    const plat::Hwnd editor = ForegroundEditor();
    plat::Hwnd foregroundInEvent{};
    tray->OnMouseDown = [&](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
        // Read inside the event, because a check after the press could not tell whether the form
        // came forward before the event or after it.
        foregroundInEvent = desktop.Foreground();
    };

    Press(plat::kWmMButtonDown);

    EXPECT_EQ(foregroundInEvent, form->Handle());
    EXPECT_FALSE(plat::IsWindowVisible(form->Handle())) << "a hidden form stays hidden";

    // The press left the form in front, so the editor must be brought back before the other
    // messages can be shown to leave it there.
    ASSERT_TRUE(desktop.BringToFront(editor));
    Press(plat::kWmMButtonUp);
    Press(plat::kWmMouseMove);
    Press(plat::kWmLButtonDblClk);
    EXPECT_EQ(desktop.Foreground(), editor) << "only presses take the foreground";
}

TEST_F(TrayDispatchTest, AnOwnerThatIsNotAFormGetsNoForegroundStepAndNoMessageHandling) {
    auto* panel = new vcl::TWinControl(form);
    panel->SetParent(form);
    TTaskTray* inPanel = ShownTray(panel);  // identifier 2, using the form's callback window
    std::vector<std::string> panelLog;
    inPanel->OnMouseDown = [&](vcl::TObject*, vcl::TMouseButton button, vcl::TShiftState, int, int) {
        panelLog.push_back("down " + std::to_string(button));
    };
    const plat::Hwnd editor = ForegroundEditor();

    // With no message handling inside the press, the second callback waits for
    // the press to end and is then handled.
    ASSERT_TRUE(desktop.PressTrayIcon(2, plat::kWmLButtonDown));
    // For a component owned by the form this second press would be lost to the guard, since the
    // first one handles messages while dispatching. Here both reach the log.
    ASSERT_TRUE(desktop.PressTrayIcon(2, plat::kWmRButtonDown));
    desktop.Pump();

    EXPECT_THAT(panelLog, ElementsAre("down 0", "down 1"));
    EXPECT_EQ(desktop.Foreground(), editor);
}

// ---------------------------------------------------------------- menus

struct MenuCase {
    const char* name;
    bool left;   // PopupMenuL set
    bool right;  // PopupMenuR set
    plat::Msg mouseMessage;
    const char* opened;  // caption of the menu opened, "" for none
};

class TrayMenuTest : public TrayDispatchTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(TrayMenuTest, APressOpensTheMenuOfItsButtonAtTheCursor) {
    const MenuCase& c = GetParam();
    // Which menus are set varies by case: with only the left one set, a right press must open
    // nothing instead of falling back to it.
    if (c.left) tray->SetPopupMenuL(NewMenu("L"));
    if (c.right) tray->SetPopupMenuR(NewMenu("R"));

    Press(c.mouseMessage);

    if (*c.opened == '\0') {
        EXPECT_THAT(desktop.MenusShown(), IsEmpty());
    } else {
        EXPECT_THAT(MenuCaptions(), ElementsAre(c.opened));
        EXPECT_EQ(desktop.MenusShown()[0].at.x, kCursor.x);
        EXPECT_EQ(desktop.MenusShown()[0].at.y, kCursor.y);
    }
    // The log holds one entry in each case, whether or not a menu opened: a menu does not replace
    // the event.
    EXPECT_EQ(log.size(), 1u) << "the event comes as well";
}

INSTANTIATE_TEST_SUITE_P(
    Menus, TrayMenuTest,
    ::testing::Values(MenuCase{"LeftPressOpensLeft", true, false, plat::kWmLButtonDown, "L"},
                      MenuCase{"RightPressLeavesLeftAlone", true, false, plat::kWmRButtonDown, ""},
                      MenuCase{"RightPressOpensOnlyRight", true, true, plat::kWmRButtonDown, "R"},
                      MenuCase{"LeftPressOpensOnlyLeft", true, true, plat::kWmLButtonDown, "L"},
                      MenuCase{"MiddlePressOpensNone", true, true, plat::kWmMButtonDown, ""},
                      MenuCase{"ReleaseOpensNone", true, true, plat::kWmRButtonUp, ""},
                      MenuCase{"DoubleClickOpensNone", true, true, plat::kWmRButtonDblClk, ""}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

TEST_F(TrayDispatchTest, TheChosenItemRunsAfterTheDispatchHasEnded) {
    vcl::TPopupMenu* menu = NewMenu("About Vennik");
    menu->Items()->Items(0)->OnClick = [this](vcl::TObject*) {
        // Outside the dispatch: the icon's callbacks are heard again.
        EXPECT_FALSE(TaskTray::InTrayMessage());
        log.push_back("click");
    };
    tray->SetPopupMenuR(menu);
    // Chooses the first item after 10 ms by handing back the identifier the menu gave it.
    desktop.SetMenuHandler([](const std::vector<sim::MenuItem>& items, plat::Point, plat::Hwnd) {
        return sim::MenuChoice{items.at(0).id, 10};
    });
    tray->OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
        log.push_back("down");
    };

    Press(plat::kWmRButtonDown);
    // The event precedes the menu, and the item's handler follows both. Were the item run inside
    // the dispatch, an icon callback arriving during its work would be dropped.
    EXPECT_THAT(log, ElementsAre("down", "click"));
}

}  // namespace
