// SetWindowStyleBits on a window of our own. The window starts visible, so that
// a SetWindowPos carrying SWP_HIDEWINDOW shows in its visibility.
#include <cstdint>

#include "TaskBarInfoFixture.h"
#include "platform/vcl/UtilityWindow.h"

namespace {

// Runs SetWindowStyleBits over a table of clear and set masks, with a new window for each row. A
// row sets the starting bits, shows the window, makes the call, and then checks the returned flag,
// the resulting bits and the visibility. Hiding serves as the visible trace of the extra position
// flags, which should take effect only when the style value really changed.
constexpr std::uint32_t kFrameButtons = plat::kWsSysMenu | plat::kWsMinimizeBox | plat::kWsMaximizeBox;

// The field changed is the expected return value and hiddenAfter the expected effect of extra.
// They differ in the row that changes a bit but passes no extra flags.
struct Case {
    const char* name;
    std::int32_t index;
    std::uint32_t startBits;  // added to the window's value first
    std::uint32_t clear;
    std::uint32_t set;
    std::uint32_t extra;
    bool changed;
    bool hiddenAfter;
    std::uint32_t mustHave;  // bits of the index's value afterwards
    std::uint32_t mustLack;
};

// The rows fit the rule new = (old & ~clear) | set, with a change reported only if new differs
// from old. A bit in both masks therefore ends set: absent before, it is a change; present before,
// it is none. The rows with no starting bits rely on how the window is created, with the
// tool-window style and without frame buttons.
const Case kCases[] = {
    {"NothingToClearWritesNothingAndMovesNothing", plat::kGwlStyle, 0, kFrameButtons, 0, plat::kSwpHideWindow, false,
     false, 0, kFrameButtons},
    {"ClearingPresentBitsAppliesExtra", plat::kGwlStyle, plat::kWsSysMenu, kFrameButtons, 0, plat::kSwpHideWindow, true,
     true, 0, kFrameButtons},
    {"ChangeWithoutExtraLeavesTheWindowShown", plat::kGwlStyle, plat::kWsSysMenu, kFrameButtons, 0, 0, true, false, 0,
     kFrameButtons},
    {"SettingAPresentBitIsNoChange", plat::kGwlExStyle, 0, plat::kWsExAppWindow, plat::kWsExToolWindow,
     plat::kSwpHideWindow, false, false, plat::kWsExToolWindow, plat::kWsExAppWindow},
    {"SettingAnAbsentBitIsAChange", plat::kGwlExStyle, 0, plat::kWsExToolWindow, plat::kWsExAppWindow,
     plat::kSwpHideWindow, true, true, plat::kWsExAppWindow, plat::kWsExToolWindow},
    {"BitInBothMasksEndsSet", plat::kGwlStyle, 0, plat::kWsSysMenu, plat::kWsSysMenu, plat::kSwpHideWindow, true,
     true, plat::kWsSysMenu, 0},
    {"BitInBothMasksAlreadySetIsNoChange", plat::kGwlStyle, plat::kWsSysMenu, plat::kWsSysMenu, plat::kWsSysMenu,
     plat::kSwpHideWindow, false, false, plat::kWsSysMenu, 0},
};

class SetWindowStyleBitsTest : public TaskBarInfoTest {};

TEST_F(SetWindowStyleBitsTest, ChangesOnlyWhatDiffersAndRepositionsOnlyThen) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A row may leave its window hidden or restyled, so windows are not shared between rows.
        const plat::Hwnd window = vcl::AllocateHWnd([](plat::Msg, plat::WParam, plat::LParam) { return 0; });
        // The starting bits are added to the current value, so the styles the window was created
        // with are kept.
        const auto start = static_cast<std::uint32_t>(plat::GetWindowLongA(window, c.index)) | c.startBits;
        plat::SetWindowLongA(window, c.index, static_cast<std::int32_t>(start));
        plat::ShowWindow(window, plat::kSwShowNa);
        ASSERT_TRUE(plat::IsWindowVisible(window));

        EXPECT_EQ(SetWindowStyleBits(window, c.index, c.clear, c.set, c.extra), c.changed);

        const auto after = static_cast<std::uint32_t>(plat::GetWindowLongA(window, c.index));
        EXPECT_EQ(after & c.mustHave, c.mustHave);
        EXPECT_EQ(after & c.mustLack, 0u);
        // Visibility is left out of this comparison because start was read before the window was
        // shown, and because the call itself may hide it. All other bits outside the two masks
        // must be untouched.
        const std::uint32_t others = ~(c.clear | c.set | plat::kWsVisible);
        EXPECT_EQ(after & others, start & others) << "other bits moved";
        EXPECT_EQ(plat::IsWindowVisible(window), !c.hiddenAfter);
        vcl::DeallocateHWnd(window);
    }
}

}  // namespace
