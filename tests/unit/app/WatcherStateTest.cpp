// The watcher's life as a table, one row per transition: the program is
// brought into a state the way a user brings it there (a dialog in front, a
// menu choice, time passing), the event happens the same way, and then the
// timers armed, the windows shown and the press messages sent are compared
// with the row. Each row also checks that its state was what the row says
// just before the event, so that a row cannot pass by starting elsewhere.
#include <memory>

#include "AppFixture.h"

namespace {

enum class State { kWatching, kAsking, kHandingOver, kShowingPicture, kLingering, kHeldByAbout, kPaused };
enum class Event {
    kTick,          // 150 ms pass with the same window in front
    kFind,          // a message box with OK comes to the front
    kNothingFound,  // a dialog with only キャンセル comes to the front
    kTimer2,        // the rest of the 700 ms pass
    kPictureWaitEnds,
    kLingerEnds,
    kAbout,
    kAboutEnds,
    kSignOut,
    kPause,  // the menu's item, whether pausing or resuming
    kSettingsChange,
    kScaleChange,
    kDrawnDialog,  // a dialog that draws its OK comes to the front; its tree is asked for
    kAnswer,         // the rest of the time a slow tree takes to read
    kIgnoreItsTitle,  // the settings file is saved with IgnoreTitles = 確認
    kAccessibleOff,   // the settings file is saved with Accessible = no
};

// What the program shows and has done, as of one millisecond.
struct Seen {
    std::uint32_t timer1 = 0;
    std::uint32_t timer2 = 0;
    bool mascot = false;
    bool balloon = false;
    bool assent = false;  // the assent picture
    bool about = false;   // the about picture
    std::size_t pressMessages = 0;
    bool paused = false;
    int requests = 0;  // accessibility requests out: an ask, or a drawn button's snapshot

    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "{Timer1 " << s.timer1 << ", Timer2 " << s.timer2 << (s.mascot ? ", mascot" : "")
               << (s.balloon ? ", balloon" : "") << (s.assent ? ", assent picture" : "")
               << (s.about ? ", about picture" : "") << ", " << s.pressMessages << " press messages"
               << (s.paused ? ", paused" : "") << ", " << s.requests << " requests}";
}

// The states as they look: what each row's program must show before its event.
constexpr Seen kWatchingSeen{100, 0, false, false, false, false, 0, false};
constexpr Seen kAskingSeen{100, 0, false, false, false, false, 0, false, 1};
constexpr Seen kHandingOverSeen{0, 700, true, true, false, false, 0, false};
constexpr Seen kShowingPictureSeen{0, 0, true, true, true, false, 0, false};
constexpr Seen kLingeringSeen{0, 0, true, true, true, false, 5, false};
constexpr Seen kHeldByAboutSeen{0, 0, true, true, false, true, 0, false};
constexpr Seen kPausedSeen{0, 0, false, false, false, false, 0, true};

Seen SeenIn(State state) {
    switch (state) {
        case State::kWatching: return kWatchingSeen;
        case State::kAsking: return kAskingSeen;
        case State::kHandingOver: return kHandingOverSeen;
        case State::kShowingPicture: return kShowingPictureSeen;
        case State::kLingering: return kLingeringSeen;
        case State::kHeldByAbout: return kHeldByAboutSeen;
        case State::kPaused: return kPausedSeen;
    }
    return {};
}

struct Row {
    const char* name;
    State state;
    Event event;
    Seen after;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// clang-format off
const Row kRows[] = {
    // state                   event                      Timer1 Timer2 mascot balloon assent about presses paused
    {"WatchingTick",           State::kWatching,       Event::kTick,             {100, 0,   false, false, false, false, 0, false}},
    {"WatchingFind",           State::kWatching,       Event::kFind,             {0,   700, true,  true,  false, false, 0, false}},
    {"WatchingNothingFound",   State::kWatching,       Event::kNothingFound,     {100, 0,   false, false, false, false, 0, false}},
    {"WatchingAbout",          State::kWatching,       Event::kAbout,            {0,   0,   true,  true,  false, true,  0, false}},
    {"WatchingSignOut",        State::kWatching,       Event::kSignOut,          {0,   0,   true,  true,  true,  false, 0, false}},
    {"WatchingPause",          State::kWatching,       Event::kPause,            {0,   0,   false, false, false, false, 0, true}},
    {"WatchingSettingsChange", State::kWatching,       Event::kSettingsChange,   {0,   700, true,  true,  false, false, 0, false}},
    {"WatchingAccessibleFind", State::kWatching,       Event::kDrawnDialog,      {0,   700, true,  true,  false, false, 0, false, 1}},
    {"AskingAnswer",           State::kAsking,         Event::kAnswer,           {0,   700, true,  true,  false, false, 0, false, 1}},
    {"AskingNewInFront",       State::kAsking,         Event::kFind,             {0,   700, true,  true,  false, false, 0, false, 0}},
    {"AskingPause",            State::kAsking,         Event::kPause,            {0,   0,   false, false, false, false, 0, true,  0}},
    {"AskingAccessibleOff",    State::kAsking,         Event::kAccessibleOff,    {100, 0,   false, false, false, false, 0, false, 0}},
    {"AskingTitleIgnored",     State::kAsking,         Event::kIgnoreItsTitle,   {100, 0,   false, false, false, false, 0, false, 0}},
    {"HandingOverTimer2",      State::kHandingOver,    Event::kTimer2,           {0,   0,   true,  true,  true,  false, 0, false}},
    {"HandingOverPause",       State::kHandingOver,    Event::kPause,            {0,   0,   false, false, false, false, 0, true}},
    {"HandingOverAbout",       State::kHandingOver,    Event::kAbout,            {0,   700, true,  true,  false, true,  0, false}},
    {"HandingOverScaleChange", State::kHandingOver,    Event::kScaleChange,      {0,   700, true,  true,  false, false, 0, false}},
    {"HandingOverTitleIgnored", State::kHandingOver,   Event::kIgnoreItsTitle,   {100, 0,   false, false, false, false, 0, false}},
    {"LingeringTitleIgnored",  State::kLingering,      Event::kIgnoreItsTitle,   {100, 0,   false, false, false, false, 5, false}},
    {"PictureWaitEnds",        State::kShowingPicture, Event::kPictureWaitEnds,  {0,   0,   true,  true,  true,  false, 5, false}},
    {"PicturePause",           State::kShowingPicture, Event::kPause,            {0,   0,   false, false, false, false, 0, true}},
    {"LingerEnds",             State::kLingering,      Event::kLingerEnds,       {100, 0,   false, false, false, false, 5, false}},
    {"LingeringAbout",         State::kLingering,      Event::kAbout,            {0,   0,   true,  true,  true,  true,  5, false}},
    {"LingeringPause",         State::kLingering,      Event::kPause,            {0,   0,   true,  true,  true,  false, 5, true}},
    {"AboutEnds",              State::kHeldByAbout,    Event::kAboutEnds,        {100, 0,   false, false, false, false, 0, false}},
    {"AboutPause",             State::kHeldByAbout,    Event::kPause,            {0,   0,   true,  true,  false, true,  0, true}},
    {"PausedResume",           State::kPaused,         Event::kPause,            {100, 0,   false, false, false, false, 0, false}},
    {"PausedFind",             State::kPaused,         Event::kFind,             {0,   0,   false, false, false, false, 0, true}},
    {"PausedAboutEnds",        State::kPaused,         Event::kAboutEnds,        {0,   0,   false, false, false, false, 0, true}},
};
// clang-format on

class WatcherStateTest : public AppTest, public ::testing::WithParamInterface<Row> {
protected:
    std::string AppDataFile() const { return desktop.AppDataFolder() + "\\Vennik\\Vennik.ini"; }

    Seen SeenNow() const {
        const Sample s = Now(desktop.Now());
        Seen seen{s.timer1, s.timer2, s.mascot, s.balloon, s.assent, s.about, 0, Form1 != nullptr && Form1->Paused(),
                  desktop.Live().accessibleRequests};
        if (!box.buttons.empty()) seen.pressMessages = PressMessagesTo(box.buttons[0]).size();
        return seen;
    }

    void ShowBox() { box = desktop.ShowMessageBox(other, "確認", "x", plat::kMbOkCancel); }

    // Runs `act` at the first millisecond from `from` at which `holds` is
    // true, passing that millisecond.
    void WhenFirst(std::uint32_t from, std::function<bool()> holds, std::function<void(std::uint32_t)> act) {
        auto done = std::make_shared<bool>(false);
        for (std::uint32_t t = from; t != from + 6000; ++t) {
            desktop.At(t, [=, this] {
                if (*done || Form1 == nullptr || !holds()) return;
                *done = true;
                act(t);
            });
        }
    }

    // Brings the program into `state`; `then` runs at the millisecond the
    // event is due.
    void Reach(State state, std::function<void(std::uint32_t)> then) {
        const std::uint32_t begin = kStart + 300;
        switch (state) {
            case State::kWatching:
                desktop.At(kStart + 500, [=] { then(kStart + 500); });
                return;
            // A drawn dialog whose tree takes 880 ms to read, asked at the tick after it came.
            case State::kAsking:
                desktop.At(begin, [this] { drawn = ShowDrawnDialog(80); });
                desktop.At(begin + 300, [=] { then(begin + 300); });
                return;
            case State::kHandingOver:
                desktop.At(begin, [this] { ShowBox(); });
                WhenFirst(begin, [this] { return Form1->Timer2->Interval() != 0; },
                          [=, this](std::uint32_t found) { desktop.At(found + 100, [=] { then(found + 100); }); });
                return;
            case State::kShowingPicture:
                desktop.At(begin, [this] { ShowBox(); });
                WhenFirst(begin, [] { return Form2 != nullptr && Form2->Image2->Visible(); },
                          [=, this](std::uint32_t shown) { desktop.At(shown + 30, [=] { then(shown + 30); }); });
                return;
            case State::kLingering:
                desktop.At(begin, [this] { ShowBox(); });
                WhenFirst(begin, [this] { return !box.buttons.empty() && !PressMessagesTo(box.buttons[0]).empty(); },
                          [=, this](std::uint32_t pressed) { desktop.At(pressed + 300, [=] { then(pressed + 300); }); });
                return;
            case State::kHeldByAbout:
                ChooseFromTrayAt(begin, "About Vennik");
                WhenFirst(begin, [] { return Form2 != nullptr && Form2->Image1->Visible(); },
                          [=, this](std::uint32_t shown) { desktop.At(shown + 300, [=] { then(shown + 300); }); });
                return;
            case State::kPaused:
                ChooseFromTrayAt(begin, "一時停止");
                WhenFirst(begin, [] { return Form1->Paused(); },
                          [=, this](std::uint32_t paused) { desktop.At(paused + 300, [=] { then(paused + 300); }); });
                return;
        }
    }

    // Makes the event happen at `at`; the millisecond at which its effect is
    // looked at.
    std::uint32_t Cause(Event event, std::uint32_t at) {
        switch (event) {
            case Event::kTick: return at + 150;
            case Event::kFind:
                ShowBox();
                return at + 150;
            case Event::kNothingFound:
                desktop.ShowDialog(other, {.buttons = {{"キャンセル"}}});
                return at + 150;
            // From 100 ms after the find: the picture shows 700 ms after it, for 100 ms.
            case Event::kTimer2: return at + 650;
            // From 30 ms into the picture: the press comes 100 ms after it.
            case Event::kPictureWaitEnds: return at + 120;
            // From 300 ms after the press: the windows go 1000 ms after it.
            case Event::kLingerEnds: return at + 800;
            case Event::kAbout: ChooseFromTrayAt(at, "About Vennik"); return at + 100;
            // From 300 ms into the about picture (or the pause): it lasts 2000 ms.
            case Event::kAboutEnds:
                if (Form1->Paused()) {
                    ChooseFromTrayAt(at, "About Vennik");
                    return at + 2100;
                }
                return at + 1800;
            case Event::kSignOut: ChooseFromTrayAt(at, "サインアウト"); return at + 100;
            case Event::kPause: ChooseFromTrayAt(at, "一時停止"); return at + 100;
            case Event::kSettingsChange:
                desktop.WriteFile(AppDataFile(), "[Watch]\r\nWords = 続行\r\n");
                return at + 600;
            case Event::kScaleChange:
                desktop.ChangeMonitorDpi(0, 144);
                return at + 50;
            case Event::kDrawnDialog:
                drawn = ShowDrawnDialog(1);
                return at + 150;
            // From 300 ms after the drawn dialog came: its answer comes by 1000 ms after it.
            case Event::kAnswer: return at + 800;
            // From 100 ms after the find, 300 ms after the press, 300 ms into the ask: a
            // look at the file at Timer2, at the tick after the linger, or at a tick of the ask.
            case Event::kIgnoreItsTitle:
                desktop.WriteFile(AppDataFile(), "[Watch]\r\nAccessible = yes\r\nIgnoreTitles = 確認\r\n");
                return at + 800;
            case Event::kAccessibleOff:
                desktop.WriteFile(AppDataFile(), "[Watch]\r\nAccessible = no\r\n");
                return at + 800;
        }
        return at;
    }

    // A dialog of another program that draws its OK, each call on its tree
    // taking `callMs`; brought to the front.
    plat::Hwnd ShowDrawnDialog(std::uint32_t callMs) {
        sim::WindowSpec spec;
        spec.className = "Chrome_WidgetWin_1";
        spec.captionUtf8 = "確認";
        spec.style = plat::kWsVisible | plat::kWsPopup;
        spec.rect = {300, 300, 600, 420};
        const plat::Hwnd window = desktop.CreateWindowFor(other, spec);
        sim::AccessibleNode ok;
        ok.nameUtf8 = "OK";
        ok.location = {400, 380, 480, 404};
        sim::AccessibleNode root;
        root.role = plat::kRoleSystemDialog;
        root.children = {ok};
        desktop.ServeAccessible(window, root);
        desktop.SetAccessibleCallMs(window, callMs);
        desktop.BringToFront(window);
        return window;
    }

    sim::MessageBoxDialog box;
    plat::Hwnd drawn{};
};

TEST_P(WatcherStateTest, TheEventLeavesTheTimersWindowsAndPressAsTheTableSays) {
    const Row& row = GetParam();
    if (row.event == Event::kDrawnDialog || row.state == State::kAsking)
        desktop.WriteFile(AppDataFile(), "[Watch]\r\nAccessible = yes\r\n");
    if (row.event == Event::kSettingsChange) {
        // A dialog whose only word of assent is one the built-in words lack.
        desktop.At(kStart + 300, [this] {
            const sim::Dialog d = desktop.ShowDialog(other, {.buttons = {{"続行"}, {"キャンセル"}}});
            box.dialog = d.dialog;
            box.buttons = d.buttons;
        });
    }
    std::optional<Seen> before, after;
    std::uint32_t eventAt = 0, lookedAt = 0;
    Reach(row.state, [&](std::uint32_t at) {
        eventAt = at;
        before = SeenNow();
        lookedAt = Cause(row.event, at);
        desktop.At(lookedAt, [&] { after = SeenNow(); });
        QuitAt(lookedAt + 1);
    });

    EXPECT_EQ(Run(kStart + 20000), 0);
    ASSERT_TRUE(before.has_value()) << "the state was never reached";
    EXPECT_EQ(*before, SeenIn(row.state)) << "the state before the event, at " << eventAt;
    ASSERT_TRUE(after.has_value()) << "nothing was looked at after the event";
    EXPECT_EQ(*after, row.after) << "at " << lookedAt << ", " << lookedAt - eventAt << " ms after the event";
}

INSTANTIATE_TEST_SUITE_P(Transitions, WatcherStateTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
