// AppFixture.h: Vennik started as main() starts it, on a fresh simulated
// desktop, and run in virtual time with scripted events.
//
// A test schedules what happens (dialogs of other programs, menu choices,
// probes of the program's state) with desktop.At, then calls Run(), which
// returns once the program has ended. Every test schedules its own quit.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "platform/sim/Desktop.h"
#include "platform/vcl/Vcl.h"
#include "tests/support/ClassLibraryTest.h"

// What the program shows, as of the end of one millisecond.
struct Sample {
    std::uint32_t asOf = 0;
    bool mascot = false;
    bool balloon = false;
    bool about = false;   // Image1
    bool assent = false;  // Image2
    std::uint32_t timer1 = 0;
    std::uint32_t timer2 = 0;
    std::size_t taskbarButtons = 0;  // of our program
};

// When the marks of one assent fall, in virtual time. Two rules make them exact:
//
//  - A timer's tick comes exactly its interval after the timer was armed, and
//    its dispatch costs no time: the handler runs in that millisecond.
//  - A wait (Wait, ProcessMessagesFor) ends at the first look at the clock that
//    finds MORE than its time gone. It sleeps until then, so it ends one
//    millisecond after its time is up: +1 ms per wait (WaitEnd).
//
// Events a test schedules for a millisecond run before the program's messages
// of that millisecond; that is why a Sample is what the program shows as of the
// END of a millisecond.
struct AssentMarks {
    std::uint32_t found;     // the watcher's tick: mascot and empty balloon shown, Timer2 armed with 700
    std::uint32_t picture;   // Timer2's tick: the assent picture, then a wait of 100
    std::uint32_t press;     // the five press messages, then a wait of 1000
    std::uint32_t hidden;    // balloon, picture and mascot hidden; Timer1 armed with 100
    std::uint32_t nextTick;  // the watcher's next tick
};

// The millisecond in which a wait of `ms` begun at `begun` returns.
constexpr std::uint32_t WaitEnd(std::uint32_t begun, std::uint32_t ms) { return begun + ms + 1; }

// The marks of an assent whose find is the watcher's tick at `found`, with
// nothing run inside its waits that takes time of its own.
constexpr AssentMarks AssentFrom(std::uint32_t found) {
    AssentMarks m{};
    m.found = found;
    m.picture = found + 700;
    m.press = WaitEnd(m.picture, 100);
    m.hidden = WaitEnd(m.press, 1000);
    m.nextTick = m.hidden + 100;
    return m;
}

// How long after its find a press is sent: a press's time less this is its find.
constexpr std::uint32_t kFindToPress = AssentFrom(0).press;

// The record of answers' first line: a UTF-8 byte-order mark and the columns' names.
inline const std::string kRecordHeader =
    "\xEF\xBB\xBFtime\tprogram\ttitle\tbutton\tclass\toutcome (pressed, stayed, gone, refused, elevated)\r\n";

class AppTest : public ClassLibraryTest {
protected:
    void SetUp() override {
        ClassLibraryTest::SetUp();
        Form1 = nullptr;
        Form2 = nullptr;
        other = desktop.AddProgram("other");
        // The world where the system's foreground events never come (Wine 8):
        // the watcher polls every 100 ms, and the timelines of these tests
        // are its ticks'. WatcherEventsTest lets the events through.
        desktop.WithholdWinEvents(true);
        // A walk of a window's children by the child found last stops the whole
        // desktop under Wine 10 when that child is being destroyed: the program
        // never walks that way (TearDown checks), and a walk that did would find
        // nothing here.
        desktop.StallFindWindowAfter(true);
        desktop.SetMenuHandler([this](const std::vector<sim::MenuItem>& items, plat::Point, plat::Hwnd) {
            return Choose(items);
        });
    }

    void TearDown() override {
        EXPECT_EQ(desktop.FindWindowAfterStalls(), 0) << "the program asked for the next child after one it found";
        vcl::ResetApplication();
        ClassLibraryTest::TearDown();
    }

    // Runs the program to its end; the exit code of main().
    int Run(std::uint32_t giveUpAt = kStart + 120000) {
        desktop.StopAt(giveUpAt);  // a program that never ends fails the test instead of hanging it
        return vcl::RunProgram(RunVennik);
    }

    // ------------------------------------------------------------ the user's menu choices
    // Right button on the tray icon at `tick` (the shell's callback), then,
    // openMs later, the item captioned so; "" closes the menu without a choice.
    void ChooseFromTrayAt(std::uint32_t tick, std::string caption, std::uint32_t openMs = 0) {
        desktop.At(tick, [this, caption = std::move(caption), openMs] {
            choices.push_back({caption, openMs});
            desktop.PressTrayIcon(1, plat::kWmRButtonDown);
        });
    }
    void QuitAt(std::uint32_t tick) { ChooseFromTrayAt(tick, "Vennik の終了"); }

    // ------------------------------------------------------------ probes
    // Records what the program shows at the end of every millisecond of
    // [from, to].
    void SampleEveryMs(std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t t = from; t != to + 1; ++t) {
            desktop.At(t + 1, [this, t] { samples.push_back(Now(t)); });
        }
    }

    Sample Now(std::uint32_t asOf) const {
        Sample s;
        s.asOf = asOf;
        for (plat::Hwnd h : desktop.TaskbarButtons()) s.taskbarButtons += desktop.ProgramOf(h) == sim::kOurProgram;
        if (Form1 == nullptr || Form2 == nullptr) return s;
        s.mascot = plat::IsWindowVisible(Form1->Handle());
        s.balloon = plat::IsWindowVisible(Form2->Handle());
        s.about = Form2->Image1->Visible();
        s.assent = Form2->Image2->Visible();
        s.timer1 = Form1->Timer1->Interval();
        s.timer2 = Form1->Timer2->Interval();
        return s;
    }

    // The first millisecond at or after `from` at whose end `holds` is true.
    std::optional<std::uint32_t> FirstTime(std::uint32_t from, const std::function<bool(const Sample&)>& holds) const {
        for (const Sample& s : samples) {
            if (static_cast<std::int32_t>(s.asOf - from) >= 0 && holds(s)) return s.asOf;
        }
        return std::nullopt;
    }

    // The sample of one millisecond. A millisecond nobody sampled is a fault
    // of the test: it fails, and reads as a sample of nothing shown.
    const Sample* At(std::uint32_t asOf) const {
        for (const Sample& s : samples) {
            if (s.asOf == asOf) return &s;
        }
        ADD_FAILURE() << "no sample was taken at " << asOf;
        static const Sample kNone;
        return &kNone;
    }

    // What a window of another program received of a press: command and
    // button messages, in order (creation and show messages left out).
    std::vector<sim::LoggedMessage> PressMessagesTo(plat::Hwnd window) const {
        std::vector<sim::LoggedMessage> out;
        for (const auto& m : desktop.MessagesTo(window)) {
            if (m.message == plat::kWmCommand || m.message == plat::kWmLButtonDown || m.message == plat::kWmLButtonUp)
                out.push_back(m);
        }
        return out;
    }

    sim::ProgramId other = 0;
    std::vector<Sample> samples;

private:
    struct Choice {
        std::string caption;
        std::uint32_t openMs = 0;
    };

    sim::MenuChoice Choose(const std::vector<sim::MenuItem>& items) {
        if (choices.empty()) return {};
        Choice choice = choices.front();
        choices.pop_front();
        if (choice.caption.empty()) return {0, choice.openMs};
        for (const auto& item : items) {
            if (item.captionUtf8 == choice.caption) return {item.id, choice.openMs};
        }
        ADD_FAILURE() << "the tray menu has no item " << choice.caption;
        return {};
    }

    std::deque<Choice> choices;
};
