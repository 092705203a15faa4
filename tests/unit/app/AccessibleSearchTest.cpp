// The choice among a window's accessible elements: a push button, shown,
// available and on the screen, named with a word, only inside a dialog; words
// in their order, then tree order.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/AccessibleSearch.h"
#include "app/ButtonSearch.h"
#include "tests/support/DesktopTest.h"

namespace {

using plat::AccElement;

constexpr std::uint32_t kButton = plat::kRoleSystemPushButton;
constexpr std::uint32_t kDialog = plat::kRoleSystemDialog;
constexpr std::uint32_t kAlert = plat::kRoleSystemAlert;
constexpr std::uint32_t kClient = plat::kRoleSystemClient;
constexpr std::uint32_t kGrouping = plat::kRoleSystemGrouping;
constexpr std::uint32_t kDocument = plat::kRoleSystemDocument;
constexpr std::uint32_t kText = plat::kRoleSystemStaticText;

// The right and bottom edges lie just outside the screen: a centre at x = 1023 still counts as on
// it, one at x = 1024 does not.
const plat::Rect kScreen{0, 0, 1024, 768};
// Its centre is (440, 315), well inside kScreen, so a row that gives no location of its own can't
// be turned down for its place.
const plat::Rect kOnScreen{400, 300, 480, 330};

// An element as a tree lists it: its parent's index (-1 for the root).
struct E {
    int parent;
    std::uint32_t role;
    std::string nameUtf8;
    std::uint32_t state = 0;
    plat::Rect location = kOnScreen;
    bool hasLocation = true;
};

// Builds the snapshot of a walk that ran to its end. Elements keep the order of the list, so an
// index in a case's tree is the same index in the snapshot, which is what the chosen button is
// compared by.
plat::AccSnapshot Tree(const std::vector<E>& elements) {
    plat::AccSnapshot s;
    s.status = plat::AccStatus::kComplete;
    for (const E& e : elements) {
        AccElement a;
        a.parent = e.parent;
        // A parent has to be listed before its children, since its depth is read from the elements
        // already added. In "through a grouping" the dialog gets 0, the grouping 1 and both
        // buttons 2.
        a.depth = e.parent < 0 ? 0 : s.elements[static_cast<std::size_t>(e.parent)].depth + 1;
        a.role = e.role;
        a.state = e.state;
        a.nameUtf8 = e.nameUtf8;
        // The table holds names in UTF-8 only. The code page form is made here, inside the running
        // test, because the words are matched as ANSI bytes.
        plat::Utf8ToAnsi(e.nameUtf8, &a.nameAnsi);
        a.location = e.location;
        a.hasLocation = e.hasLocation;
        s.elements.push_back(a);
    }
    return s;
}

struct Case {
    const char* name;
    std::vector<E> tree;
    // An index into tree, with the root at 0; nullopt means that no button may be chosen.
    std::optional<std::size_t> chosen;
    // Makes the whole window count as a dialog even though its root has the client role. The same
    // tree without it would be left alone.
    bool ownedPopup = false;
};

// Most rows differ from a dialog with a plain OK in one respect, so a failing row names the broken
// rule. The edge rows work on the centre: 1000 to 1047 gives x = 1023, the last pixel, and 1000 to
// 1048 gives 1024, one past it. Where an unsuitable OK stands beside a suitable YES, the search
// must go on to the next word instead of giving up.
const Case kCases[] = {
    {"a dialog's OK", {{-1, kDialog, "確認"}, {0, kButton, "OK"}, {0, kButton, "キャンセル"}}, 1},
    {"an alert's OK", {{-1, kAlert, "警告"}, {0, kButton, "OK"}}, 1},
    {"words outrank tree order", {{-1, kDialog, ""}, {0, kButton, "Yes"}, {0, kButton, "OK"}}, 2},
    {"within a word, tree order", {{-1, kDialog, ""}, {0, kButton, "OK"}, {0, kButton, "Ok!"}}, 1},
    {"はい with its mnemonic", {{-1, kDialog, ""}, {0, kButton, "いいえ(&N)"}, {0, kButton, "はい(&Y)"}}, 2},
    {"through a grouping", {{-1, kDialog, ""}, {0, kGrouping, ""}, {1, kButton, "キャンセル"}, {1, kButton, "OK"}}, 3},
    {"a main window's OK is left alone", {{-1, kClient, "エディタ"}, {0, kButton, "OK"}}, std::nullopt},
    {"an owned pop-up window is a dialog", {{-1, kClient, ""}, {0, kButton, "OK"}}, 1, true},
    {"a page's OK outside the dialog inside it is left alone; the dialog's is taken",
     {{-1, kClient, "ブラウザー"}, {0, kDocument, "ページ"}, {1, kButton, "OK"}, {0, kDialog, "確認"},
      {3, kGrouping, ""}, {4, kButton, "OK"}},
     5},
    {"only a page: nothing", {{-1, kClient, ""}, {0, kDocument, ""}, {1, kButton, "OK"}}, std::nullopt},
    {"unavailable", {{-1, kDialog, ""}, {0, kButton, "OK", plat::kStateSystemUnavailable}, {0, kButton, "YES"}}, 2},
    {"invisible", {{-1, kDialog, ""}, {0, kButton, "OK", plat::kStateSystemInvisible}}, std::nullopt},
    {"off the screen by its state", {{-1, kDialog, ""}, {0, kButton, "OK", plat::kStateSystemOffscreen}},
     std::nullopt},
    {"below an invisible grouping",
     {{-1, kDialog, ""}, {0, kGrouping, "", plat::kStateSystemInvisible}, {1, kButton, "OK"}}, std::nullopt},
    {"its centre beyond the screen", {{-1, kDialog, ""}, {0, kButton, "OK", 0, {1000, 300, 1100, 330}}},
     std::nullopt},
    {"its centre on the screen's last pixel", {{-1, kDialog, ""}, {0, kButton, "OK", 0, {1000, 740, 1047, 760}}}, 1},
    {"its centre one past the screen's last pixel", {{-1, kDialog, ""}, {0, kButton, "OK", 0, {1000, 740, 1048, 760}}},
     std::nullopt},
    {"no location", {{-1, kDialog, ""}, {0, kButton, "OK", 0, {}, false}}, std::nullopt},
    {"an empty location", {{-1, kDialog, ""}, {0, kButton, "OK", 0, {400, 300, 400, 330}}}, std::nullopt},
    {"a text that says OK is no button", {{-1, kDialog, ""}, {0, kText, "OK"}}, std::nullopt},
    // グ is 0x83 0x4F in the code page: its trail byte is the letter O.
    {"a word beginning on a trail byte does not count", {{-1, kDialog, ""}, {0, kButton, "グK"}}, std::nullopt},
    {"no elements", {}, std::nullopt},
};

// Without this, a failed case would be printed as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class AccessibleSearchTest : public DesktopTest, public ::testing::WithParamInterface<Case> {};

TEST_P(AccessibleSearchTest, ChoosesAsTheRuleSays) {
    const Case& c = GetParam();
    // The captions are copied in their order, because that order ranks the words: OK is taken
    // before Yes even where Yes comes first in the tree.
    EXPECT_EQ(ChooseAccessibleButton(Tree(c.tree), std::vector<std::string>(AnsiAssentCaptions().begin(),
                                                                          AnsiAssentCaptions().end()),
                                     c.ownedPopup, kScreen),
              c.chosen);
}

INSTANTIATE_TEST_SUITE_P(Trees, AccessibleSearchTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // differ from one another. "a dialog's OK" becomes "adialogsOK", so
                             // two rows that differ only in punctuation or Japanese text would
                             // clash.
                             std::string name;
                             for (const char ch : std::string(info.param.name)) {
                                 // The cast is needed because the UTF-8 bytes of a name can be
                                 // negative as plain char, for which isalnum is undefined.
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             }
                             return name;
                         });

}  // namespace
