// RegistryTest.cpp: the user's registry of the simulated desktop against what
// its controls promise: values found without case, a denied key that denies
// the keys below it and no other, the n-th write that fails, the count of
// writes that took effect.
#include "tests/unit/sim/SimFixture.h"

#include <string>

namespace simtest {
namespace {

using namespace plat;

using Registry = SimTest;

// Runs the registry calls our program uses against the simulated registry, while desk denies keys
// or makes a chosen write fail. The Reg* calls are subject to denial, injected failure and
// counting; desk.SetRegistryValue writes the same values for the test, even in a denied key and
// without being counted. Most tests therefore prepare a value from one side and check it from the
// other. Keys and value names match without case on both.
const std::string kParent = "Software\\Vennik";

TEST_F(Registry, ADeniedKeyDeniesItselfAndTheKeysBelowItAndNoOther) {
    desk.DenyRegistryWrites(kParent, true);
    const struct {
        const char* key;
        bool denied;
    } cases[] = {
        {"Software\\Vennik", true},
        {"SOFTWARE\\vennik", true},            // found without case
        {"Software\\Vennik\\", true},          // a trailing separator names the same key
        {"Software\\Vennik\\Below", true},
        {"Software\\Vennik\\Below\\Deeper", true},
        {"Software\\VennikOther", false},      // a longer name is another key
        {"Software\\Venni", false},
        {"Software", false},                   // the one above
        {"Software\\Other\\Vennik", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const RegStatus expected = c.denied ? RegStatus::kFailed : RegStatus::kOk;
        EXPECT_EQ(RegSetUserString(c.key, "Text", "t"), expected);
        EXPECT_EQ(RegSetUserBinary(c.key, "Bytes", "b"), expected);
        // Written from the test's side, so that the delete has a value to remove even where our
        // program may not write. It must survive exactly in the denied rows.
        desk.SetRegistryValue(c.key, "Old", {kRegSz, "old"});
        EXPECT_EQ(RegDeleteUserValue(c.key, "Old"), expected);
        EXPECT_EQ(desk.RegistryValue(c.key, "Old").has_value(), c.denied);
        RegValue read;
        EXPECT_EQ(RegGetUserValue(c.key, "Old", &read), c.denied ? RegStatus::kOk : RegStatus::kNotFound)
            << "reading is never denied";
        // Rows share one registry and some spell the same key differently, so a value that
        // survived a denied delete is cleared before the next row.
        desk.DeleteRegistryValue(c.key, "Old");
    }
    // The denial is lifted under another spelling than it was set with, and the keys below are
    // freed along with it.
    desk.DenyRegistryWrites("software\\VENNIK", false);
    EXPECT_EQ(RegSetUserString("Software\\Vennik\\Below", "Text", "t"), RegStatus::kOk) << "allowed again";
}

TEST_F(Registry, DeletingInADeniedKeyFailsEvenWhenTheValueIsNotThere) {
    // This makes the key exist. Without it the first delete would find no key and answer kNotFound
    // instead of kFailed, as the one on NoSuchKey does.
    desk.SetRegistryValue(kParent, "Kept", {kRegSz, "k"});
    desk.DenyRegistryWrites(kParent, true);
    EXPECT_EQ(RegDeleteUserValue(kParent, "Missing"), RegStatus::kFailed) << "the key cannot be opened to write";
    EXPECT_EQ(RegDeleteUserValue(kParent + "\\NoSuchKey", "Missing"), RegStatus::kNotFound)
        << "a key that is not there is not found before anything is denied";
    desk.DenyRegistryWrites(kParent, false);
    EXPECT_EQ(RegDeleteUserValue(kParent, "Missing"), RegStatus::kNotFound);
}

// A string, a binary value, a delete: the n-th of them fails, once.
struct NthWrite {
    const char* name;
    // Counted from 1: 1 is the next write after FailRegistryWriteAt.
    int n;
    // GoogleTest prints parameters through this; without it a failure would show the struct's raw
    // bytes.
    friend void PrintTo(const NthWrite& c, std::ostream* os) { *os << c.name; }
};

class FailingWrite : public SimTest, public ::testing::WithParamInterface<NthWrite> {};

TEST_P(FailingWrite, TheNthWriteFromNowFailsOnceAndOnlyWritesThatTookEffectAreCounted) {
    const int n = GetParam().n;
    desk.SetRegistryValue(kParent, "Old", {kRegSz, "old"});
    // Called after the test has stored its own value, so the count starts with the three writes
    // below.
    desk.FailRegistryWriteAt(n);
    // A braced list is evaluated from left to right, which fixes the order of the writes. With n =
    // 2 the results are kOk, kFailed, kOk.
    const RegStatus results[] = {RegSetUserString(kParent, "A", "a"), RegSetUserBinary(kParent, "B", "b"),
                                 RegDeleteUserValue(kParent, "Old")};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(results[i], i + 1 == n ? RegStatus::kFailed : RegStatus::kOk) << i;
    // One of the three failed, whichever it was, so the count is 2 for each n.
    EXPECT_EQ(desk.RegistryWrites(), 2);
    EXPECT_EQ(RegSetUserString(kParent, "C", "c"), RegStatus::kOk) << "once";
    EXPECT_EQ(desk.RegistryWrites(), 3);
}

INSTANTIATE_TEST_SUITE_P(Writes, FailingWrite,
                         ::testing::Values(NthWrite{"TheString", 1}, NthWrite{"TheBinaryValue", 2},
                                           NthWrite{"TheDelete", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Registry, AFailureAskedForTheZerothWriteIsNoneAndCancelsTheOneToCome) {
    desk.FailRegistryWriteAt(1);
    // The later call replaces the earlier one; the two requests do not add up.
    desk.FailRegistryWriteAt(0);
    EXPECT_EQ(RegSetUserString(kParent, "A", "a"), RegStatus::kOk) << "0 is never";
}

TEST_F(Registry, NamesAreFoundWithoutCaseAndTheTestsValuesAreOurs) {
    // The length is given because the value ends in a zero byte, where a plain C string would
    // stop.
    desk.SetRegistryValue("Software\\Mixed", "Name", {kRegBinary, std::string("\x02\0", 2)});
    RegValue read;
    ASSERT_EQ(RegGetUserValue("software\\MIXED", "nAME", &read), RegStatus::kOk);
    EXPECT_EQ(read, (RegValue{kRegBinary, std::string("\x02\0", 2)}));
    // A string replaces a binary value here, so the type has to change together with the data.
    ASSERT_EQ(RegSetUserString("SOFTWARE\\mixed", "NAME", "text"), RegStatus::kOk);
    EXPECT_EQ(desk.RegistryValue("Software\\Mixed", "name"), (RegValue{kRegSz, "text"})) << "a write replaces";
    EXPECT_EQ(desk.RegistryWrites(), 1) << "the test's own writes are not counted";
    EXPECT_TRUE(desk.DeleteRegistryValue("software\\mixed", "Name"));
    // The second delete finds nothing, so the write under NAME did not leave a second copy beside
    // Name.
    EXPECT_FALSE(desk.DeleteRegistryValue("software\\mixed", "Name"));
    EXPECT_EQ(RegGetUserValue("Software\\Mixed", "Name", &read), RegStatus::kNotFound);
    EXPECT_EQ(RegGetUserValue("Software\\None", "Name", &read), RegStatus::kNotFound);
}

}  // namespace
}  // namespace simtest
