// ContractFixture.h: a window of our own that records what it receives, for the
// contract tests of the seam. The same tests run on the simulated desktop and,
// as a Windows program, under Wine.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace contract {

inline constexpr const char* kTestClass = "VennikContractWindow";
inline constexpr const char* kOtherClass = "VennikContractOther";

struct Received {
    plat::Hwnd hwnd{};
    plat::Msg message = 0;
    plat::WParam wParam = 0;
    plat::LParam lParam = 0;
};

// What the recording window procedure answers to kWmUser + n.
constexpr plat::LResult UserAnswer(plat::WParam wParam) { return static_cast<plat::LResult>(wParam) + 1000; }

class SeamTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window of kTestClass (or className) destroyed after the test.
    plat::Hwnd MakeWindow(std::uint32_t style = plat::kWsPopup, plat::Hwnd parentOrOwner = {},
                          plat::Rect rect = {100, 100, 260, 220}, const char* captionUtf8 = "",
                          const char* className = kTestClass, std::uint32_t exStyle = 0,
                          void* userData = nullptr);

    // Dispatches what is waiting in the queue, without waiting.
    static void Pump();
    // The messages the recording procedure received, in order (WM_TIMER, WM_PAINT,
    // WM_COMMAND, left-button messages and those from kWmUser on).
    static std::vector<Received>& Log();
    static std::vector<plat::Msg> LoggedMessages(plat::Hwnd hwnd);
    // userData seen with WM_NCCREATE and WM_CREATE, in order.
    static std::vector<void*>& CreateData();
    // The dirty rectangles BeginPaint reported, in order.
    static std::vector<plat::Rect>& Painted();

private:
    std::vector<plat::Hwnd> windows_;
};

// What the user does with the next popup menu opened for owner: picks the item
// at position (0 = the first; lines between items do not count). Each backend has its own stand-in of the user
// (tests/contract/user).
void PickMenuItemOnceOpen(plat::Hwnd owner, int position);

// True when the system's ANSI code page is 932 (Shift-JIS).
bool AnsiCodePageIs932();

std::string Bytes(std::initializer_list<unsigned char> bytes);

}  // namespace contract

#define SKIP_UNLESS_CODE_PAGE_932()                                                         \
    do {                                                                                    \
        if (!::contract::AnsiCodePageIs932())                                               \
            GTEST_SKIP() << "the ANSI code page is not 932: run with LANG=ja_JP.UTF-8 "     \
                            "(under Wine) to test double-byte text";                        \
    } while (0)
