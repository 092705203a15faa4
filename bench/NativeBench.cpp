// NativeBench: the watcher's tick and the region builds of the two shaped
// windows, timed on the simulated desktop. The figures are of our code plus the
// simulation's bookkeeping, not of Windows; they show how the cost grows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/ButtonSearch.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "components/FormRgn.h"
#include "platform/sim/Desktop.h"
#include "platform/vcl/Vcl.h"
#include "resources/Resources.h"

namespace {

// Vennik's two forms created as start-up creates them, on a fresh desktop; the
// message loop is not run, so nothing fires unless a benchmark calls it.
class VennikOnSim {
public:
    VennikOnSim() {
        desktop.SetTime(1000);
        vcl::ResetApplication();
        Form1 = nullptr;
        Form2 = nullptr;
        vcl::Application->Initialize();
        vcl::Application->SetTitle("Vennik");
        vcl::Application->CreateForm(Form1);
        vcl::Application->CreateForm(Form2);
    }
    ~VennikOnSim() { vcl::ResetApplication(); }
    VennikOnSim(const VennikOnSim&) = delete;
    VennikOnSim& operator=(const VennikOnSim&) = delete;

    // A dialog of another program in front, holding `buttons` push buttons none
    // of which the watcher presses: every tick that searches it reads them all.
    plat::Hwnd DialogInFront(int buttons) {
        const sim::ProgramId other = desktop.AddProgram("other");
        sim::DialogSpec spec;
        for (int i = 0; i < buttons; ++i) spec.buttons.push_back({"キャンセル " + std::to_string(i)});
        return desktop.ShowDialog(other, spec).dialog;
    }

    sim::Desktop desktop;
};

// A tick that meets a window it has not seen in front: the full search. Two
// such dialogs take turns in front (the switch is not timed).
void BM_WatcherTickNewForeground(benchmark::State& state) {
    VennikOnSim vennik;
    const plat::Hwnd dialogs[] = {vennik.DialogInFront(static_cast<int>(state.range(0))),
                                  vennik.DialogInFront(static_cast<int>(state.range(0)))};
    std::uint64_t ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        vennik.desktop.BringToFront(dialogs[ticks++ % 2]);
        state.ResumeTiming();
        Form1->Timer1Timer(Form1);
    }
    if (Form1->Visible() || Form1->Timer2->Interval() != 0 || Form1->Timer1->Interval() != 100)
        state.SkipWithError("the tick did not search and re-arm as expected");
    state.counters["children"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_WatcherTickNewForeground)->Arg(1)->Arg(50)->Arg(500);

// The tick of every 100 ms while nothing changes: the same window in front.
void BM_WatcherTickSameForeground(benchmark::State& state) {
    VennikOnSim vennik;
    const plat::Hwnd dialog = vennik.DialogInFront(static_cast<int>(state.range(0)));
    Form1->Timer1Timer(Form1);
    if (plat::GetForegroundWindow() != dialog) return state.SkipWithError("the dialog is not in front");
    std::uint64_t ticks = 0;
    for (auto _ : state) {
        Form1->Timer1Timer(Form1);
        // The simulated desktop takes a million clock reads at one instant for a
        // livelock: a millisecond passes now and then, outside the timing.
        if (++ticks % 100000 == 0) {
            state.PauseTiming();
            vennik.desktop.AdvanceTime(1);
            state.ResumeTiming();
        }
    }
    if (Form1->Timer1->Interval() != 100) state.SkipWithError("the tick did not re-arm");
}
BENCHMARK(BM_WatcherTickSameForeground)->Arg(500);

// The search of a window in front that holds nothing to press, as the built-in
// settings make it (arg 0) and with both opt-in searches on (arg 1): every child
// also has its class read for the prefix, and the task dialog's chain is looked
// for. A window of `children` push buttons.
void BM_SearchWithOptIns(benchmark::State& state) {
    VennikOnSim vennik;
    const plat::Hwnd dialog = vennik.DialogInFront(static_cast<int>(state.range(0)));
    std::vector<SettingsProblem> problems;
    const std::string file = state.range(1) ? "[Watch]\nButtonClasses = TButton, Button, WindowsForms10.BUTTON.*\n"
                                              "TaskDialogs = yes\n"
                                            : "[Watch]\n";
    const WatchSettings settings =
        ApplySettings(ParseSettings(DecodeSettingsText(file, nullptr)), SystemCodePage(), &problems);
    if (!problems.empty()) return state.SkipWithError("the settings did not read");
    for (auto _ : state) benchmark::DoNotOptimize(FindAssentButton(dialog, settings));
    if (FindAssentButton(dialog, settings) != plat::kNoWindow) state.SkipWithError("the search found a button");
    state.counters["children"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SearchWithOptIns)->Args({50, 0})->Args({50, 1})->Args({500, 0})->Args({500, 1});

void BuildRegionBench(benchmark::State& state, TFormRgn* control) {
    for (auto _ : state) control->BuildRegion();
    const auto rects = sim::RegionRects(control->Region());
    if (!rects || rects->empty()) return state.SkipWithError("no region was built");
    state.counters["rects"] = static_cast<double>(rects->size());
}

void BM_BuildRegionMascot(benchmark::State& state) {
    VennikOnSim vennik;
    BuildRegionBench(state, Form1->FormRgn1);
}
BENCHMARK(BM_BuildRegionMascot);

void BM_BuildRegionBalloon(benchmark::State& state) {
    VennikOnSim vennik;
    BuildRegionBench(state, Form2->FormRgn1);
}
BENCHMARK(BM_BuildRegionBalloon);

// A picture read from its embedded bytes into a bitmap, as a window takes it at
// start or when the scale changes: the 16-colour RLE4 file decoded, the bitmap made.
// Arguments: the picture (0 mascot, 1 balloon) and the scale.
void BM_LoadPicture(benchmark::State& state) {
    sim::Desktop desktop;
    const auto bytes = res::PictureBmp(static_cast<res::Picture>(state.range(0)), static_cast<int>(state.range(1)));
    vcl::TBitmap bitmap;
    for (auto _ : state) bitmap.LoadFromBmpBytes(bytes.data(), bytes.size());
    state.counters["pixels"] = static_cast<double>(bitmap.Width()) * bitmap.Height();
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LoadPicture)->ArgsProduct({{0, 1}, {100, 150, 200, 300}});

}  // namespace

BENCHMARK_MAIN();
