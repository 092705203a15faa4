// Monitors and DPI; icons of an exact size.
#include <cstdint>
#include <vector>

#include "tests/contract/ContractFixture.h"

namespace contract {
namespace {

using namespace plat;

using MonitorsContract = SeamTest;

// Checks monitor lookup, DPI-dependent metrics and the loading of icons of an exact size on
// whatever desktop the tests run. The primary monitor is found by asking with no window and the
// primary fallback, and the other answers are compared with it. Screen layouts differ, so
// positions are tested as relations, not as fixed numbers. IcoOfSizes builds an icon file in
// memory with two little-endian writers, which store into bytes that are already there, so a
// buffer must have its size before they are called.
void Put16(std::vector<std::uint8_t>& v, std::size_t at, unsigned value) {
    v[at] = static_cast<std::uint8_t>(value);
    v[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
void Put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A .ico file with one opaque 32-bit image of each size given.
std::vector<std::uint8_t> IcoOfSizes(const std::vector<int>& sizes) {
    // The header and the whole directory are laid out first, since the images are appended behind
    // them: three sizes give 6 + 48 = 54 bytes. Fields not written below stay zero.
    std::vector<std::uint8_t> ico(6 + 16 * sizes.size());
    Put16(ico, 2, 1);
    Put16(ico, 4, static_cast<unsigned>(sizes.size()));
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int n = sizes[i];
        // The mask has one bit per pixel, with rows padded to four bytes: widths 16, 24 and 32 all
        // take 4, and 33 would take 8.
        const std::size_t maskRow = static_cast<std::size_t>((n + 31) / 32 * 4);
        // For n = 16 this is 40 + 1024 + 64 = 1128 bytes. The mask at the end stays zero, which
        // hides no pixel.
        std::vector<std::uint8_t> image(40 + static_cast<std::size_t>(n * n * 4) + maskRow * n);
        Put32(image, 0, 40);
        Put32(image, 4, static_cast<std::uint32_t>(n));
        Put32(image, 8, static_cast<std::uint32_t>(2 * n));  // colours and mask
        Put16(image, 12, 1);
        Put16(image, 14, 32);
        for (std::size_t p = 0; p < static_cast<std::size_t>(n * n); ++p) Put32(image, 40 + 4 * p, 0xFF336699u);
        const std::size_t entry = 6 + 16 * i;
        ico[entry] = static_cast<std::uint8_t>(n);
        ico[entry + 1] = static_cast<std::uint8_t>(n);
        Put16(ico, entry + 4, 1);
        Put16(ico, entry + 6, 32);
        Put32(ico, entry + 8, static_cast<std::uint32_t>(image.size()));
        // Taken before the image is appended, so the present length is where it will start: 54,
        // then 54 + 1128 = 1182, then 1182 + 2440 = 3622.
        Put32(ico, entry + 12, static_cast<std::uint32_t>(ico.size()));
        ico.insert(ico.end(), image.begin(), image.end());
    }
    return ico;
}

TEST_F(MonitorsContract, AWindowOnTheScreenIsOnTheMonitorOfTheScreensCorner) {
    const Hwnd window = MakeWindow(kWsPopup, {}, {10, 10, 110, 60});
    const Hmonitor primary = MonitorFromWindow(kNoWindow, kMonitorDefaultToPrimary);
    ASSERT_NE(primary, kNoMonitor);
    EXPECT_EQ(MonitorFromWindow(window, kMonitorDefaultToNull), primary);
    EXPECT_EQ(MonitorFromWindow(window, kMonitorDefaultToNearest), primary);
}

TEST_F(MonitorsContract, AWindowOffEveryMonitorTakesTheFallback) {
    const Hwnd far = MakeWindow(kWsPopup, {}, {-30000, -30000, -29900, -29950});
    const Hmonitor primary = MonitorFromWindow(kNoWindow, kMonitorDefaultToPrimary);
    EXPECT_EQ(MonitorFromWindow(far, kMonitorDefaultToNull), kNoMonitor);
    EXPECT_EQ(MonitorFromWindow(far, kMonitorDefaultToPrimary), primary);
    // Which monitor is nearest depends on the layout, so only that there is one is checked.
    EXPECT_NE(MonitorFromWindow(far, kMonitorDefaultToNearest), kNoMonitor);
    EXPECT_EQ(MonitorFromWindow(kNoWindow, kMonitorDefaultToNull), kNoMonitor);
}

TEST_F(MonitorsContract, AMonitorHasTheDpiOfAScaleAndNoneHasNone) {
    const int dpi = GetDpiForMonitor(MonitorFromWindow(kNoWindow, kMonitorDefaultToPrimary));
    EXPECT_GE(dpi, kDefaultDpi);
    EXPECT_LE(dpi, 5 * kDefaultDpi);
    EXPECT_EQ(GetDpiForMonitor(kNoMonitor), 0);
    // The system's own metrics are those of its DPI, the primary monitor's.
    EXPECT_EQ(GetSystemMetricsForDpi(kSmCxSmIcon, dpi), GetSystemMetrics(kSmCxSmIcon));
}

// The virtual screen holds the primary screen, whose top-left corner is the
// origin of screen coordinates.
TEST_F(MonitorsContract, TheVirtualScreenHoldsThePrimaryScreen) {
    const int left = GetSystemMetrics(kSmXVirtualScreen);
    const int top = GetSystemMetrics(kSmYVirtualScreen);
    EXPECT_LE(left, 0);
    EXPECT_LE(top, 0);
    // Left plus width is the right edge: with a second 1920-pixel screen on the left, -1920 + 3840
    // = 1920, just the primary's width.
    EXPECT_GE(left + GetSystemMetrics(kSmCxVirtualScreen), GetSystemMetrics(kSmCxScreen));
    EXPECT_GE(top + GetSystemMetrics(kSmCyVirtualScreen), GetSystemMetrics(kSmCyScreen));
}

// The small-icon sizes Windows documents for each scale it offers.
TEST_F(MonitorsContract, SmallIconSizeAtEachScale) {
    struct Case {
        int dpi;
        int pixels;
    };
    // The sizes are 16 pixels scaled by dpi / 96, so 120 gives 20 and 216 gives 36.
    for (const Case c : {Case{96, 16}, Case{120, 20}, Case{144, 24}, Case{168, 28}, Case{192, 32}, Case{216, 36},
                         Case{240, 40}, Case{288, 48}}) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(GetSystemMetricsForDpi(kSmCxSmIcon, c.dpi), c.pixels);
        EXPECT_EQ(GetSystemMetricsForDpi(kSmCySmIcon, c.dpi), c.pixels);
    }
    // The screen's width is in pixels already and must not be scaled with the DPI asked for.
    EXPECT_EQ(GetSystemMetricsForDpi(kSmCxScreen, 192), GetSystemMetrics(kSmCxScreen));
}

TEST_F(MonitorsContract, AnIconOfAnExactSizeOrNone) {
    const std::vector<std::uint8_t> ico = IcoOfSizes({16, 24, 32});
    for (int pixels : {16, 24, 32}) {
        SCOPED_TRACE(pixels);
        const Hicon icon = CreateIconFromIcoSized(ico.data(), ico.size(), pixels);
        EXPECT_NE(icon, kNoIcon);
        EXPECT_TRUE(DestroyIcon(icon));
    }
    // Sizes between those in the file, above them, and zero: no neighbouring image may be taken or
    // stretched instead.
    for (int pixels : {20, 28, 48, 0}) {
        SCOPED_TRACE(pixels);
        EXPECT_EQ(CreateIconFromIcoSized(ico.data(), ico.size(), pixels), kNoIcon);
    }
    // Twenty bytes hold the 6-byte header and only 14 of the first entry's 16.
    EXPECT_EQ(CreateIconFromIcoSized(ico.data(), 20, 16), kNoIcon);  // cut short
    EXPECT_EQ(CreateIconFromIcoSized(nullptr, 0, 16), kNoIcon);
}

}  // namespace
}  // namespace contract
