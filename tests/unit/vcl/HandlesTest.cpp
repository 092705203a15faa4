// The owning handle types: each kind closes what it holds, and replacing,
// giving away and moving a handle never closes one twice or leaves one open.
// The fixture's leak check holds every case to the last handle.
#include "VclFixture.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/Handles.h"

namespace {

using HeldWhile = std::function<void(const std::function<void()>& whileHeld)>;

// Takes each owning handle type through making, holding and closing a handle, and follows it in
// the desktop's counts of live handles. A Kind is one row of that check: count points to the
// member of sim::HandleCounts to read, and hold runs the whole life of one handle around a
// callback, so a single loop can serve owners of different types. The tests after it try
// replacing, releasing, moving and unwinding on one type each.
struct Kind {
    std::string name;
    int sim::HandleCounts::*count;
    HeldWhile hold;  // makes a handle, owns it, calls whileHeld, lets it go
};

// A window class needs a procedure; this one adds no behaviour, so only the handle's own life
// matters.
plat::LResult PlainWindowProc(plat::Hwnd h, plat::Msg m, plat::WParam w, plat::LParam l) {
    return plat::DefWindowProcA(h, m, w, l);
}

// The "Local\\" prefix keeps the name within the current session.
constexpr const char* kMutexName = "Local\\Vennik.HandlesTest";

// In each row the owner is a local of the lambda, so the handle closes as hold returns and not
// while whileHeld runs. A new kind needs a row here and a counter to point to.
std::vector<Kind> Kinds() {
    return {
        {"region", &sim::HandleCounts::regions,
         [](const auto& whileHeld) {
             vcl::TOwnedRegion owned(plat::CreateRectRgn(0, 0, 4, 4));
             whileHeld();
         }},
        {"bitmap", &sim::HandleCounts::bitmaps,
         [](const auto& whileHeld) {
             const plat::Color pixel = plat::Rgb(1, 2, 3);
             vcl::TOwnedBitmap owned(plat::CreateBitmap24(1, 1, &pixel));
             whileHeld();
         }},
        {"memory DC", &sim::HandleCounts::dcs,
         [](const auto& whileHeld) {
             vcl::TOwnedDc owned(plat::CreateCompatibleDC());
             whileHeld();
         }},
        {"icon", &sim::HandleCounts::icons,
         [](const auto& whileHeld) {
             const std::vector<std::uint8_t> ico = MakeIco();
             vcl::TOwnedIcon owned(plat::CreateIconFromIco(ico.data(), ico.size()));
             whileHeld();
         }},
        {"menu", &sim::HandleCounts::menus,
         [](const auto& whileHeld) {
             vcl::TOwnedMenu owned(plat::CreatePopupMenu());
             whileHeld();
         }},
        {"mutex", &sim::HandleCounts::kernelObjects,
         [](const auto& whileHeld) {
             // Shares the kernelObjects counter with the change watch below; the rows run one
             // after another, so the count while held is still 1.
             bool existed = false;
             vcl::TOwnedMutex owned(plat::CreateMutexA(kMutexName, &existed));
             whileHeld();
         }},
        {"change watch", &sim::HandleCounts::kernelObjects,
         [](const auto& whileHeld) {
             // A watch needs a folder that exists, and the program's own always does while it
             // runs.
             vcl::TOwnedChangeWatch owned(
                 plat::FindFirstChangeNotificationUtf8(plat::GetProgramFolder(), plat::kFileNotifyChangeFileName));
             whileHeld();
         }},
        {"window", &sim::HandleCounts::windows,
         [](const auto& whileHeld) {
             // The class has to be registered before a window of it can be created.
             plat::RegisterWindowClass("THandlesTestWindow", &PlainWindowProc);
             vcl::TOwnedWindow owned(plat::CreateWindowUtf8(0, "THandlesTestWindow", "", plat::kWsPopup, 0, 0, 1, 1,
                                                            plat::kNoWindow, nullptr));
             whileHeld();
         }},
        {"utility window", &sim::HandleCounts::windows,
         [](const auto& whileHeld) {
             // Counted as a window like the one above, but made by AllocateHWnd around a callback
             // and held by an owner type of its own.
             vcl::TOwnedUtilityWindow owned(vcl::AllocateHWnd([](plat::Msg, plat::WParam, plat::LParam) {
                 return plat::LResult{0};
             }));
             whileHeld();
         }},
    };
}

using HandlesTest = VclTest;

TEST_F(HandlesTest, EachKindClosesItsHandleWhenItsOwnerGoes) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        // No real count is -1, so a hold that never called back differs from one that made no
        // handle, which gives 0.
        int held = -1;
        // The counts cover the whole desktop, not only this owner, so no other handle of the kind
        // may be open at this point.
        kind.hold([&] { held = desktop.Live().*kind.count; });
        EXPECT_EQ(held, 1) << "the handle was not made, or was closed while owned";
        EXPECT_EQ(desktop.Live().*kind.count, 0);
    }
}

TEST_F(HandlesTest, ResetClosesTheHandleHeldButNotTheOneItIsGivenAgain) {
    const plat::Hrgn first = plat::CreateRectRgn(0, 0, 1, 1);
    const plat::Hrgn second = plat::CreateRectRgn(0, 0, 2, 2);
    {
        vcl::TOwnedRegion owned(first);
        owned.Reset(first);  // the same handle again: still the one held
        EXPECT_TRUE(desktop.IsLiveRegion(first));
        owned.Reset(second);
        EXPECT_FALSE(desktop.IsLiveRegion(first));
        EXPECT_TRUE(desktop.IsLiveRegion(second));
        EXPECT_EQ(owned.Get(), second);
    }
    // Leaving the scope closes the handle held last; first was closed by Reset already.
    EXPECT_FALSE(desktop.IsLiveRegion(second));
}

TEST_F(HandlesTest, AReleasedHandleStaysOpenForWhoeverTookIt) {
    plat::Hrgn taken{};
    {
        vcl::TOwnedRegion owned(plat::CreateRectRgn(0, 0, 1, 1));
        taken = owned.Release();
        EXPECT_FALSE(owned);
    }
    EXPECT_TRUE(desktop.IsLiveRegion(taken));
    // After Release nobody else closes the handle, and the leak check would find it.
    plat::DeleteObject(taken);
}

TEST_F(HandlesTest, MovingPassesTheHandleOnAndClosesWhatTheTargetHeld) {
    bool existed = false;
    vcl::TOwnedMutex a(plat::CreateMutexA(kMutexName, &existed));
    // A different name gives a second mutex, so each owner holds an object of its own and the
    // count starts at 2.
    vcl::TOwnedMutex b(plat::CreateMutexA("Local\\Vennik.HandlesTest.Other", &existed));
    const plat::Hmutex moved = a.Get();
    ASSERT_EQ(desktop.Live().kernelObjects, 2);

    b = std::move(a);
    EXPECT_EQ(b.Get(), moved);
    EXPECT_FALSE(a);  // the moved-from owner holds nothing
    // From 2 to 1: the mutex b held before was closed, the one moved into it was not.
    EXPECT_EQ(desktop.Live().kernelObjects, 1);

    // A new owner has nothing to close, so the count stays at 1.
    vcl::TOwnedMutex c(std::move(b));
    EXPECT_EQ(c.Get(), moved);
    EXPECT_EQ(desktop.Live().kernelObjects, 1);

    // The move goes through a reference because compilers may warn about c = std::move(c) written
    // out.
    auto& self = c;
    c = std::move(self);
    EXPECT_EQ(c.Get(), moved) << "a move onto itself closed the handle";
    EXPECT_EQ(desktop.Live().kernelObjects, 1);
}

TEST_F(HandlesTest, APaintScopeEndsItsPaintWhenTheDrawingThrows) {
    plat::RegisterWindowClass("THandlesTestWindow", &PlainWindowProc);
    vcl::TOwnedWindow window(plat::CreateWindowUtf8(0, "THandlesTestWindow", "", plat::kWsPopup | plat::kWsVisible, 0,
                                                    0, 8, 8, plat::kNoWindow, nullptr));
    ASSERT_TRUE(window);
    try {
        // Declared inside the try block so that unwinding destroys it before the handler is
        // entered; nothing else here ends the paint.
        vcl::TPaintScope scope(window.Get());
        ASSERT_TRUE(scope.Began());
        EXPECT_EQ(desktop.Live().dcs, 1);
        throw std::runtime_error("drawing failed");
    } catch (const std::runtime_error&) {
    }
    // A device context still counted here would mean the paint was begun but not ended.
    EXPECT_EQ(desktop.Live().dcs, 0);
}

}  // namespace
