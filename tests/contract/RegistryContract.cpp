// The user's registry: what "start with Windows" relies on to read, write and
// remove its values under HKEY_CURRENT_USER.
#include <string>

#include "tests/contract/ContractFixture.h"
#include "tests/contract/ScratchFiles.h"

namespace contract {
namespace {

using namespace plat;

// Checks that the user's registry values can be written, read, replaced and deleted, and that the
// local clock gives plausible fields. Each registry test works below a scratch key of its own,
// named in SetUp and removed with its contents in TearDown, so values left by one test cannot
// reach the next. Writes that a later read depends on are asserted, so a failed write ends the
// test there. The clock tests need no key and stand outside the fixture.
class RegistryContract : public ::testing::Test {
protected:
    // Only a name is handed out here; the key itself comes into being with a test's first write.
    void SetUp() override { key = MakeScratchRegistryKey(); }
    void TearDown() override { RemoveScratchRegistryKey(key); }
    std::string key;
};

TEST_F(RegistryContract, AStringIsReadAsItWasWritten) {
    // Quotes, spaces and Japanese letters: a round trip through a narrow code page or a trimmed
    // string would change them.
    const std::string text = "\"C:\\Program Files\\ヴェンニク\\Vennik.exe\"";
    ASSERT_EQ(RegSetUserString(key, "Vennik", text), RegStatus::kOk);
    RegValue value;
    ASSERT_EQ(RegGetUserValue(key, "Vennik", &value), RegStatus::kOk);
    EXPECT_EQ(value.type, kRegSz);
    // The data ends with the text; a stored terminating zero must not be counted in it.
    EXPECT_EQ(value.data, text);
}

TEST_F(RegistryContract, BinaryBytesAreReadAsTheyWereWritten) {
    // Zero bytes stand in the middle and at the end, so code that treated the data as a C string
    // would return one byte of the twelve.
    const std::string bytes = Bytes({0x03, 0x00, 0x00, 0x00, 0x9A, 0x4B, 0x1D, 0xE2, 0x00, 0x00, 0x00, 0x00});
    ASSERT_EQ(RegSetUserBinary(key, "Vennik", bytes), RegStatus::kOk);
    RegValue value;
    ASSERT_EQ(RegGetUserValue(key, "Vennik", &value), RegStatus::kOk);
    EXPECT_EQ(value.type, kRegBinary);
    EXPECT_EQ(value.data, bytes);
}

TEST_F(RegistryContract, NamesAreFoundWithoutCaseAndAWriteReplaces) {
    ASSERT_EQ(RegSetUserString(key, "Vennik", "first"), RegStatus::kOk);
    // Another spelling of the same name must overwrite the value, not add a second one; a third
    // spelling then reads it.
    ASSERT_EQ(RegSetUserString(key, "VENNIK", "second"), RegStatus::kOk);
    RegValue value;
    ASSERT_EQ(RegGetUserValue(key, "vennik", &value), RegStatus::kOk);
    EXPECT_EQ(value.data, "second");
}

TEST_F(RegistryContract, AMissingValueOrKeyIsNotFound) {
    // Filled beforehand to show that a failed read leaves the caller's value untouched.
    RegValue value{kRegSz, "kept"};
    EXPECT_EQ(RegGetUserValue(key, "Vennik", &value), RegStatus::kNotFound);
    // A missing key answers just as a missing value does, so callers have one case to handle.
    EXPECT_EQ(RegGetUserValue(key + "\\none", "Vennik", &value), RegStatus::kNotFound);
    EXPECT_EQ(value.data, "kept");
    EXPECT_EQ(RegDeleteUserValue(key, "Vennik"), RegStatus::kNotFound);
    EXPECT_EQ(RegDeleteUserValue(key + "\\none", "Vennik"), RegStatus::kNotFound);
}

TEST_F(RegistryContract, ATrailingSeparatorNamesTheSameKey) {
    ASSERT_EQ(RegSetUserString(key + "\\Sub\\", "Vennik", "x"), RegStatus::kOk);
    RegValue value;
    ASSERT_EQ(RegGetUserValue(key + "\\Sub", "Vennik", &value), RegStatus::kOk);
    EXPECT_EQ(value.data, "x");
    ASSERT_EQ(RegGetUserValue(key + "\\Sub\\", "Vennik", &value), RegStatus::kOk);
    EXPECT_EQ(RegDeleteUserValue(key + "\\Sub", "Vennik"), RegStatus::kOk);
}

TEST_F(RegistryContract, ADeletedValueIsGoneAndTheOthersStay) {
    ASSERT_EQ(RegSetUserString(key, "Vennik", "x"), RegStatus::kOk);
    ASSERT_EQ(RegSetUserString(key, "Other", "y"), RegStatus::kOk);
    // Only the named value may go; the key and its neighbour are still needed below.
    EXPECT_EQ(RegDeleteUserValue(key, "Vennik"), RegStatus::kOk);
    RegValue value;
    EXPECT_EQ(RegGetUserValue(key, "Vennik", &value), RegStatus::kNotFound);
    ASSERT_EQ(RegGetUserValue(key, "Other", &value), RegStatus::kOk);
    EXPECT_EQ(value.data, "y");
}

TEST_F(RegistryContract, AWriteMakesTheKeysOnTheWay) {
    const std::string deeper = key + "\\Explorer\\StartupApproved\\Run";
    ASSERT_EQ(RegSetUserBinary(deeper, "Vennik", Bytes({0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})), RegStatus::kOk);
    RegValue value;
    EXPECT_EQ(RegGetUserValue(deeper, "Vennik", &value), RegStatus::kOk);
}

TEST(LocalTimeContract, IsADateAndItsOffsetIsWithinAnyZoneOnEarth) {
    const LocalTime now = GetLocalTimeWithOffset();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_LE(now.hour, 23);
    EXPECT_LE(now.minute, 59);
    EXPECT_LE(now.second, 60);
    EXPECT_GE(now.utcOffsetMinutes, -12 * 60);
    EXPECT_LE(now.utcOffsetMinutes, 14 * 60);
    // Offsets such as +5:30 (330 minutes) and +5:45 (345) divide evenly by 15.
    EXPECT_EQ(now.utcOffsetMinutes % 15, 0) << "zones are whole quarter hours";
}

TEST(LocalTimeContract, MovesOnWithTheClock) {
    const LocalTime before = GetLocalTimeWithOffset();
    // The loop waits 1100 ms, over a second, so the seconds field must move at least once. The
    // unsigned difference stays right when the tick count wraps to zero.
    const std::uint32_t start = GetTickCount();
    while (GetTickCount() - start < 1100) WaitForMessage(50);
    const LocalTime after = GetLocalTimeWithOffset();
    const auto seconds = [](const LocalTime& t) { return (t.hour * 60 + t.minute) * 60 + t.second; };
    // Adding a day before the remainder carries the count over midnight: from 23:59:59 to 00:00:01
    // is 1 - 86399 + 86400 = 2.
    const int passed = (seconds(after) - seconds(before) + 86400) % 86400;
    EXPECT_GE(passed, 1);
    EXPECT_LE(passed, 3);
}

}  // namespace
}  // namespace contract
