// Dialogs answered in a row, in virtual time across the wrap of the tick
// count: every one pressed exactly once, and neither the program's handles nor
// its heap grow from the end of the warm-up (a tenth of the run) to the last.
//
// Each dialog costs some 20 ms of real time under the sanitizers, most of it
// the simulated painting of the mascot and the balloon, so the unit tier runs
// 100 of them; VENNIK_SOAK_DIALOGS=10000 (ctest -L soak) runs the full soak.
#include "AppFixture.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count; GCC ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes the process has allocated and not freed. The sanitizer keeps its own
// heap, which mallinfo2 does not see.
std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

int DialogCount() {
    const char* text = std::getenv("VENNIK_SOAK_DIALOGS");
    const int n = text != nullptr ? std::atoi(text) : 0;
    return n > 0 ? n : 100;
}

const int kDialogs = DialogCount();
const int kWarmUp = std::max(kDialogs / 10, 40);
// A dialog every 2 s: one assent takes 1.9 s from the find to the next tick.
constexpr std::uint32_t kSpacing = 2000;
// Under a byte per dialog in the full soak, some 130 in the short one: a leak
// of one small object per dialog is more.
constexpr std::size_t kHeapTolerance = 8 * 1024;

struct ButtonSpec {
    const char* className;
    const char* caption;
};

// The dialogs take turns; `target` is the button Vennik must press.
struct Kind {
    std::array<ButtonSpec, 2> buttons;
    int target;
};
constexpr std::array<Kind, 3> kKinds{{
    {{{{"Button", "キャンセル"}, {"Button", "OK"}}}, 1},
    {{{{"Button", "はい(&Y)"}, {"Button", "いいえ(&N)"}}}, 0},
    {{{{"Button", "OK"}, {"TButton", "Yes"}}}, 1},
}};

// What one dialog's buttons received of presses.
struct Tally {
    int commands = 0;           // posted WM_COMMAND to the target
    int clicks = 0;             // sent down/up to the target, in the order of a press
    bool outOfOrder = false;    // a sent message not where a press puts it, or a posted click
    int elsewhere = 0;          // press messages to the dialog's other button
    friend bool operator==(const Tally&, const Tally&) = default;
};

class SoakTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        tallies.resize(kDialogs);
        closing.resize(kDialogs);
        buttons.resize(kDialogs);
    }

    std::uint32_t ShowAt(int k) const { return first + static_cast<std::uint32_t>(k) * kSpacing; }

    std::string RecordFile() const { return desktop.LocalAppDataFolder() + "\\Vennik\\Vennik.log"; }
    // The lines of presses in the record (its header aside).
    int RecordLines() const {
        const std::string bytes = desktop.FileBytes(RecordFile()).value_or("");
        const auto ends = std::count(bytes.begin(), bytes.end(), '\n');
        return bytes.empty() ? 0 : static_cast<int>(ends) - 1;
    }

    // Dialog k of another program: its buttons close it just after a click,
    // so the whole press still reaches them, as a real dialog's does.
    void ShowDialog(int k) {
        const Kind& kind = kKinds[static_cast<std::size_t>(k) % kKinds.size()];
        sim::DialogSpec spec;
        spec.className = "TMessageForm";
        for (const auto& button : kind.buttons) {
            spec.buttons.push_back({button.caption, button.className,
                                    [this, k](plat::Hwnd h, plat::Msg m, plat::WParam w, plat::LParam l) {
                                        if (m == plat::kWmLButtonUp && !closing[static_cast<std::size_t>(k)]) {
                                            closing[static_cast<std::size_t>(k)] = true;
                                            const plat::Hwnd dialog = plat::GetParent(h);
                                            desktop.After(1, [this, dialog] { desktop.Destroy(dialog); });
                                        }
                                        return sim::Desktop::BuiltinProc(h, m, w, l);
                                    }});
        }
        const sim::Dialog shown = desktop.ShowDialog(other, spec);
        for (std::size_t i = 0; i < shown.buttons.size(); ++i) buttons[static_cast<std::size_t>(k)][i] = shown.buttons[i];
    }

    // Counts what dialog k's buttons received, then empties the desktop's
    // logs so that they do not grow with the run.
    void TallyAndClear(int k) {
        const Kind& kind = kKinds[static_cast<std::size_t>(k) % kKinds.size()];
        const auto& own = buttons[static_cast<std::size_t>(k)];
        const plat::Hwnd target = own[static_cast<std::size_t>(kind.target)];
        Tally& t = tallies[static_cast<std::size_t>(k)];
        constexpr plat::Msg press[] = {plat::kWmLButtonDown, plat::kWmLButtonUp, plat::kWmLButtonDown,
                                       plat::kWmLButtonUp};
        for (const sim::LoggedMessage& m : desktop.MessageLog()) {
            const bool pressMessage = m.message == plat::kWmCommand || m.message == plat::kWmLButtonDown ||
                                      m.message == plat::kWmLButtonUp;
            if (!pressMessage) continue;
            if (m.hwnd != target) {
                t.elsewhere += m.hwnd == own[0] || m.hwnd == own[1];
                continue;
            }
            if (m.message == plat::kWmCommand) {
                t.commands += m.posted ? 1 : 0;
                t.outOfOrder |= !m.posted || m.wParam != 0 || m.lParam != 0;
            } else {
                t.outOfOrder |= m.posted || t.clicks >= 4 || press[t.clicks] != m.message;
                ++t.clicks;
            }
        }
        desktop.ClearMessageLog();
        desktop.ClearWindowChanges();
    }

    std::uint32_t first = 0;
    std::vector<Tally> tallies;
    std::vector<char> closing;
    std::vector<std::array<plat::Hwnd, 2>> buttons;
};

TEST_F(SoakTest, DialogsInARowEachPressedOnceWithoutGrowth) {
    ASSERT_GT(kDialogs, kWarmUp);
    // The 32-bit count wraps halfway through the run.
    const std::uint32_t start = 0u - static_cast<std::uint32_t>(kDialogs / 2) * kSpacing;
    desktop.SetTime(start);
    first = start + 1000;
    const std::uint32_t end = ShowAt(kDialogs) + 100;

    sim::HandleCounts liveAtWarmUp{}, liveAtEnd{};
    std::size_t heapAtWarmUp = 0, heapAtEnd = 0;
    int errorBoxesSeen = 0;
    int mascotStillShown = 0;
    int recordLines = 0;
    // One scripted event at a time: each dialog schedules the next, so the
    // event queue does not shrink as the run goes and hide a leak.
    std::function<void(int)> step = [&](int k) {
        desktop.At(ShowAt(k), [&, k] {
            ShowDialog(k);
            desktop.At(ShowAt(k) + kSpacing - 10, [&, k] {
                TallyAndClear(k);
                // The record of answers grows on the simulated disk, which is
                // this process's heap: it goes at each probe (the next press
                // makes it anew), so that the heap shows what Vennik keeps.
                recordLines += RecordLines();
                desktop.DeleteFile(RecordFile());
                mascotStillShown += plat::IsWindowVisible(Form1->Handle()) ? 1 : 0;
                errorBoxesSeen = static_cast<int>(desktop.MessageBoxes().size());
                if (k + 1 == kWarmUp) {
                    liveAtWarmUp = desktop.Live();
                    heapAtWarmUp = HeapInUse();
                }
                if (k + 1 == kDialogs) {
                    liveAtEnd = desktop.Live();
                    heapAtEnd = HeapInUse();
                    return;
                }
                step(k + 1);
            });
        });
    };
    step(0);
    QuitAt(end);

    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(end + 5000), 0);
    const long long tookMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();

    const Tally once{1, 4, false, 0};
    int wrong = 0;
    for (int k = 0; k < kDialogs; ++k) {
        const Tally& t = tallies[static_cast<std::size_t>(k)];
        if (t == once) continue;
        if (++wrong <= 5) {
            ADD_FAILURE() << "dialog " << k << ": " << t.commands << " commands, " << t.clicks << " clicks"
                          << (t.outOfOrder ? ", out of order" : "") << ", " << t.elsewhere << " to another button";
        }
    }
    EXPECT_EQ(wrong, 0) << "dialogs not pressed exactly once";
    EXPECT_EQ(mascotStillShown, 0);
    EXPECT_EQ(errorBoxesSeen, 0);
    EXPECT_EQ(recordLines, kDialogs) << "one line in the record for each press";
    EXPECT_EQ(liveAtEnd, liveAtWarmUp);
    EXPECT_GT(liveAtEnd.windows, 0) << "the end was never probed";
    EXPECT_GT(heapAtWarmUp, 0u) << "the heap was never measured";
    const long long grown = static_cast<long long>(heapAtEnd) - static_cast<long long>(heapAtWarmUp);
    EXPECT_LE(grown, static_cast<long long>(kHeapTolerance))
        << "the heap grew by " << grown << " bytes from dialog " << kWarmUp << " to dialog " << kDialogs;
    std::printf("%d dialogs in %lld ms of real time; heap in use %zu bytes after dialog %d, %+lld by dialog %d\n",
                kDialogs, tookMs, heapAtWarmUp, kWarmUp, grown, kDialogs);
}

}  // namespace
