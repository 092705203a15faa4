// ThreadsContract.cpp: the window manager while another thread of ours changes
// the windows being read. Windows only: the simulated desktop runs one thread,
// and nothing can change between two of its calls.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/Platform.h"
#include "tests/contract/ContractFixture.h"

namespace contract {
namespace {

using namespace plat;

class ThreadsContract : public SeamTest {};

// A dialog's buttons read while the dialog closes: each step to the next
// sibling answers at once, whether that sibling lives, is being destroyed or
// is gone. (Asking FindWindowExA for the next child after one being destroyed
// is what Wine 10's server never answers; that is not tried here, as it would
// stop the whole desktop.)
TEST_F(ThreadsContract, WalkingSiblingsAnswersWhileAnotherThreadDestroysThem) {
    const Hwnd parent = MakeWindow();
    std::atomic<bool> stop{false};
    std::atomic<bool> ended{false};
    std::atomic<long> made{0};
    std::thread churn([&] {
        Hwnd kids[4] = {};
        for (unsigned n = 0; !stop; ++n) {
            Hwnd& kid = kids[n % 4];
            if (kid != kNoWindow) DestroyWindow(kid);
            kid = CreateWindowUtf8(0, kTestClass, "", kWsChild | kWsVisible, 0, 0, 10, 10, parent, nullptr);
            if (kid != kNoWindow) ++made;
            Message m;
            while (PeekMessageA(&m, true)) DispatchMessageA(m);
        }
        for (Hwnd kid : kids) {
            if (kid != kNoWindow) DestroyWindow(kid);
        }
        ended = true;
    });
    long walks = 0;
    long seen = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
        int steps = 0;
        for (Hwnd w = GetTopWindow(parent); w != kNoWindow && steps < 1000; w = GetWindow(w, kGwHwndNext)) ++steps;
        EXPECT_LT(steps, 1000) << "a walk of at most five siblings went on and on";
        seen += steps;
        ++walks;
        // A child made or destroyed tells its parent, ours, by a message sent
        // to this thread: taken here, or the other thread would wait on it.
        Pump();
    }
    stop = true;
    // Until the other thread has ended, it may still be telling the parent.
    while (!ended) {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    churn.join();
    EXPECT_GT(made.load(), 100) << "the other thread hardly changed anything";
    EXPECT_GT(walks, 100);
    EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace contract
