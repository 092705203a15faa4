// TIcon: the handle made on demand, copies, release and the change event.
#include "VclFixture.h"

namespace {

// Checks that an icon keeps its image apart from its system handle: loading makes no handle, the
// first Handle() does, and it is kept until the icon is cleared, resized or released. The
// fixture's icon counts its OnChange events in changes, which tells a real change from a call that
// left the icon as it was. Tests about copies and sizes use further icons as locals, whose handles
// are gone before TearDown.
class IconTest : public VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        icon.OnChange = [this](vcl::TObject* sender) {
            EXPECT_EQ(sender, &icon);
            ++changes;
        };
    }
    void TearDown() override {
        // The icon outlives TearDown as a member; its handle must not.
        icon.OnChange = nullptr;
        // Has to come before the base TearDown, whose leak check would count a handle still held.
        icon.Clear();
        VclTest::TearDown();
    }
    void Load(vcl::TIcon& target, std::uint8_t side = 32) {
        const auto bytes = MakeIco(side);
        target.LoadFromIcoBytes(bytes.data(), bytes.size());
    }

    vcl::TIcon icon;
    int changes = 0;
};

TEST_F(IconTest, AnEmptyIconHasNoHandle) {
    EXPECT_TRUE(icon.Empty());
    EXPECT_EQ(icon.Handle(), plat::kNoIcon);
    EXPECT_EQ(icon.ReleaseHandle(), plat::kNoIcon);
    EXPECT_EQ(changes, 0);
}

TEST_F(IconTest, TheHandleIsMadeOnFirstDemandAndKept) {
    Load(icon);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(icon.Width(), 32);
    // Width is already known from the loaded bytes, yet no system icon has been made.
    EXPECT_EQ(desktop.Live().icons, 0);
    const plat::Hicon first = icon.Handle();
    EXPECT_NE(first, plat::kNoIcon);
    EXPECT_EQ(icon.Handle(), first);
    EXPECT_EQ(desktop.Live().icons, 1);
}

TEST_F(IconTest, AssignCopiesTheImageIntoAHandleOfItsOwn) {
    vcl::TIcon source;
    Load(source, 16);
    const plat::Hicon sourceHandle = source.Handle();
    icon.Assign(&source);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(icon.Width(), 16);
    EXPECT_NE(icon.Handle(), plat::kNoIcon);
    EXPECT_NE(icon.Handle(), sourceHandle);
    source.Clear();
    EXPECT_FALSE(icon.Empty());  // the copy stays
    // Assigning an icon to itself must neither empty it nor report a change.
    icon.Assign(&icon);
    EXPECT_EQ(changes, 1);
    // Null empties the icon, as Clear does, and counts as one change.
    icon.Assign(nullptr);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(icon.Empty());
}

TEST_F(IconTest, ClearDestroysTheHandleAndFiresOnChange) {
    Load(icon);
    // Makes the handle that Clear is to destroy; the result can be dropped because the icon still
    // owns it.
    icon.Handle();
    icon.Clear();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(icon.Handle(), plat::kNoIcon);
    EXPECT_EQ(desktop.Live().icons, 0);
}

TEST_F(IconTest, ReleaseHandleHandsTheHandleOverAndEmptiesTheIcon) {
    Load(icon);
    // Handle() was not called before, so the handle is made on the way out.
    const plat::Hicon released = icon.ReleaseHandle();
    EXPECT_NE(released, plat::kNoIcon);
    // One change from loading, one from the icon becoming empty.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(icon.Empty());
    EXPECT_EQ(desktop.Live().icons, 1);  // now the caller's
    EXPECT_TRUE(plat::DestroyIcon(released));
}

TEST_F(IconTest, BytesWithoutAnIconDirectoryAreRefused) {
    Load(icon);
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {0, 0, 1, 0},
        {0, 0, 2, 0, 1, 0},  // a cursor
        {0, 0, 1, 0, 0, 0},  // no images
        {0, 0, 1, 0, 2, 0, 16, 16},
    };
    for (const auto& bytes : bad) {
        SCOPED_TRACE(bytes.size());
        // In the empty case the size is 0 and data() may be null, so the size has to be looked at
        // before any byte.
        EXPECT_THROW(icon.LoadFromIcoBytes(bytes.data(), bytes.size()), vcl::EInvalidGraphic);
    }
    // A refused load reports no change and keeps the earlier image, so the bytes must be checked
    // before the old ones are dropped.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(icon.Width(), 32);
}

// The size asked for where the file has it, else the largest below, else the
// smallest; the handle is made at that size.
TEST_F(IconTest, ASizeTakesTheExactImageOrTheLargestBelowNeverAScaledOne) {
    // Deliberately out of order: the choice must not depend on where an image stands in the file.
    const auto bytes = IcoOfSizes({32, 16, 24, 48});
    struct Case {
        int wanted;
        int taken;
    };
    // For 20 the sizes below are only 16, so 24 is passed over; 40 takes 32 and 64 takes 48.
    // Nothing lies below 12, so it gets the smallest, 16. A request of 0 gives 32.
    for (const Case c : {Case{16, 16}, Case{24, 24}, Case{48, 48}, Case{20, 16}, Case{40, 32}, Case{64, 48},
                         Case{12, 16}, Case{0, 32}}) {
        SCOPED_TRACE(c.wanted);
        vcl::TIcon sized;
        sized.LoadFromIcoBytes(bytes.data(), bytes.size());
        sized.SetSize(c.wanted);
        EXPECT_EQ(sized.Width(), c.taken);
        EXPECT_EQ(sized.Height(), c.taken);
        // Asks the system icon itself, since Width and Height could be right with a handle of
        // another size.
        EXPECT_EQ(desktop.IconSize(sized.Handle()), (plat::Point{c.taken, c.taken}));
    }
}

TEST_F(IconTest, ANewSizeMakesANewHandleAndAssignCarriesTheSize) {
    const auto bytes = IcoOfSizes({16, 24});
    icon.LoadFromIcoBytes(bytes.data(), bytes.size());
    icon.SetSize(16);
    const int changesBefore = changes;
    EXPECT_EQ(desktop.IconSize(icon.Handle()), (plat::Point{16, 16}));
    // Asking for the size already set is no change and fires nothing.
    icon.SetSize(16);
    EXPECT_EQ(changes, changesBefore);
    icon.SetSize(24);
    EXPECT_EQ(changes, changesBefore + 1);
    EXPECT_EQ(desktop.IconSize(icon.Handle()), (plat::Point{24, 24}));
    // A handle was made at 16 and another at 24; one live icon shows that the first was destroyed.
    EXPECT_EQ(desktop.Live().icons, 1);
    vcl::TIcon copy;
    copy.Assign(&icon);
    EXPECT_EQ(copy.Width(), 24);
    EXPECT_EQ(desktop.IconSize(copy.Handle()), (plat::Point{24, 24}));
}

}  // namespace
