// TIcon: the handle made on demand, copies, release and the change event.
#include "VclFixture.h"

namespace {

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
    icon.Assign(&icon);
    EXPECT_EQ(changes, 1);
    icon.Assign(nullptr);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(icon.Empty());
}

TEST_F(IconTest, ClearDestroysTheHandleAndFiresOnChange) {
    Load(icon);
    icon.Handle();
    icon.Clear();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(icon.Handle(), plat::kNoIcon);
    EXPECT_EQ(desktop.Live().icons, 0);
}

TEST_F(IconTest, ReleaseHandleHandsTheHandleOverAndEmptiesTheIcon) {
    Load(icon);
    const plat::Hicon released = icon.ReleaseHandle();
    EXPECT_NE(released, plat::kNoIcon);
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
        EXPECT_THROW(icon.LoadFromIcoBytes(bytes.data(), bytes.size()), vcl::EInvalidGraphic);
    }
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(icon.Width(), 32);
}

}  // namespace
