// Which button the watcher chooses: the tables' priorities, the caption match
// on upper-cased ANSI text at character boundaries, direct children only.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/ButtonSearch.h"
#include "platform/sim/Desktop.h"

namespace {

// Each builder returns this pair after putting its windows on the simulated desktop; the
// parameterized test hands parent to FindAssentButton and compares the answer with expected.
struct Built {
    plat::Hwnd parent{};    // where the search looks (0: the desktop)
    plat::Hwnd expected{};  // the button it must find, 0 for none
};

// The windows come from a function, not from stored handles, because kCases is initialized before
// there is a desktop. The test calls build with its own fixture's desktop, so no case sees
// another's windows.
struct SearchCase {
    const char* name;
    std::function<Built(sim::Desktop&, sim::ProgramId)> build;
};

plat::Hwnd Dialog(sim::Desktop& d, sim::ProgramId p) {
    sim::DialogSpec spec;
    spec.inFront = false;
    return d.ShowDialog(p, spec).dialog;
}

plat::Hwnd Child(sim::Desktop& d, sim::ProgramId p, plat::Hwnd parent, const char* cls, std::string caption) {
    sim::WindowSpec spec;
    spec.className = cls;
    spec.captionUtf8 = std::move(caption);
    spec.style = plat::kWsChild | plat::kWsVisible;
    spec.parentOrOwner = parent;
    return d.CreateWindowFor(p, spec);
}

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// Where a case has several buttons, the order of the Child calls matters: the earlier one stands
// ahead in z-order. A button that must lose to another is created first, so a search that simply
// took the first match would fail.
const SearchCase kCases[] = {
    {"MessageBoxOkCancelGetsOk",
     [](sim::Desktop& d, sim::ProgramId p) {
         auto box = d.ShowMessageBox(p, "t", "x", plat::kMbOkCancel);
         return Built{box.dialog, box.buttons[0]};
     }},
    {"MessageBoxYesNoGetsHai",
     [](sim::Desktop& d, sim::ProgramId p) {
         auto box = d.ShowMessageBox(p, "t", "x", plat::kMbYesNo);
         return Built{box.dialog, box.buttons[0]};
     }},
    {"OnlyCancelGetsNothing",
     [](sim::Desktop& d, sim::ProgramId p) {
         plat::Hwnd dlg = Dialog(d, p);
         Child(d, p, dlg, "Button", "キャンセル");
         Child(d, p, dlg, "Button", "いいえ(&N)");
         return Built{dlg, {}};
     }},
    {"ClassOutranksPattern",
     [](sim::Desktop& d, sim::ProgramId p) {
         plat::Hwnd dlg = Dialog(d, p);
         // The plain Button has the better caption and also comes first, so Yes can win only if
         // the captions are all tried on TButton before Button gets its turn.
         Child(d, p, dlg, "Button", "OK");
         plat::Hwnd yes = Child(d, p, dlg, "TButton", "Yes");
         return Built{dlg, yes};
     }},
    {"PatternOutranksZOrder",
     [](sim::Desktop& d, sim::ProgramId p) {
         plat::Hwnd dlg = Dialog(d, p);
         Child(d, p, dlg, "TButton", "はい");
         // Upper-cased, this caption holds both YES and OK. OK is the first pattern, so it beats
         // はい, the third, although that button is ahead.
         plat::Hwnd ok = Child(d, p, dlg, "TButton", "Yes, OK");
         return Built{dlg, ok};
     }},
    {"OkOutranksYesAheadOfIt",
     [](sim::Desktop& d, sim::ProgramId p) {
         plat::Hwnd dlg = Dialog(d, p);
         Child(d, p, dlg, "Button", "Yes");
         plat::Hwnd ok = Child(d, p, dlg, "Button", "OK");
         return Built{dlg, ok};
     }},
    {"CancelBeforeOkStillFindsOk",
     [](sim::Desktop& d, sim::ProgramId p) {
         plat::Hwnd dlg = Dialog(d, p);
         Child(d, p, dlg, "TButton", "Cancel");
         plat::Hwnd ok = Child(d, p, dlg, "TButton", "OK");
         return Built{dlg, ok};
     }},
    {"LowerCaseAndAccessKeysMatch",
     [](sim::Desktop& d, sim::ProgramId p) {
         plat::Hwnd dlg = Dialog(d, p);
         // Upper-casing gives "&OK", and the match begins after the access-key mark.
         plat::Hwnd ok = Child(d, p, dlg, "Button", "&Ok");
         return Built{dlg, ok};
     }},
    {"LookMatchesAsASubstring",
     [](sim::Desktop& d, sim::ProgramId p) {
         plat::Hwnd dlg = Dialog(d, p);
         Child(d, p, dlg, "Button", "Cancel");
         // "LOOK" holds OK from its third letter. The search does not ask for whole words, so this
         // counts as an assent button.
         plat::Hwnd look = Child(d, p, dlg, "Button", "Look");
         return Built{dlg, look};
     }},
    {"OtherClassesAreIgnored",
     [](sim::Desktop& d, sim::ProgramId p) {
         plat::Hwnd dlg = Dialog(d, p);
         Child(d, p, dlg, "Static", "OK");
         Child(d, p, dlg, "TBitBtn", "OK");
         return Built{dlg, {}};
     }},
    {"NestedButtonIsNotFound",
     [](sim::Desktop& d, sim::ProgramId p) {
         plat::Hwnd dlg = Dialog(d, p);
         plat::Hwnd panel = Child(d, p, dlg, "TPanel", "");
         // The panel is the dialog's child, the button only its grandchild, and the search does
         // not descend.
         Child(d, p, panel, "TButton", "OK");
         return Built{dlg, {}};
     }},
    {"NoForegroundSearchesTopLevelWindows",
     [](sim::Desktop& d, sim::ProgramId p) {
         sim::WindowSpec spec;
         spec.className = "Button";
         spec.captionUtf8 = "OK";
         spec.style = plat::kWsPopup | plat::kWsVisible;
         plat::Hwnd top = d.CreateWindowFor(p, spec);
         return Built{plat::kNoWindow, top};
     }},
    {"EmptyCaption",
     [](sim::Desktop& d, sim::ProgramId p) {
         plat::Hwnd dlg = Dialog(d, p);
         Child(d, p, dlg, "Button", "");
         return Built{dlg, {}};
     }},
    {"OkEndingAtByte255Matches",
     [](sim::Desktop& d, sim::ProgramId p) {
         plat::Hwnd dlg = Dialog(d, p);
         // The x's fill bytes 1 to 253, so OK takes bytes 254 and 255, the last two that are
         // searched.
         plat::Hwnd b = Child(d, p, dlg, "Button", Repeat('x', 253) + "OK");
         return Built{dlg, b};
     }},
    {"OkCutByTheBufferDoesNotMatch",
     [](sim::Desktop& d, sim::ProgramId p) {
         plat::Hwnd dlg = Dialog(d, p);
         // Here only the O falls within the first 255 bytes; in the next caption the whole OK lies
         // beyond them.
         Child(d, p, dlg, "Button", Repeat('x', 254) + "OK");
         Child(d, p, dlg, "Button", Repeat('x', 400) + "OK");
         return Built{dlg, {}};
     }},
    {"OkBeginningOnATrailByteDoesNotMatch",
     [](sim::Desktop& d, sim::ProgramId p) {
         plat::Hwnd dlg = Dialog(d, p);
         // "０" is 82 4F in code page 932: its trail byte is the letter O.
         Child(d, p, dlg, "Button", "０K");
         // The bytes are 82 4F 4F 4B: the first two form one character, and OK starts at the
         // third, on a boundary. A plain byte search would already have taken the button before,
         // whose 82 4F 4B ends in the bytes of OK.
         plat::Hwnd after = Child(d, p, dlg, "Button", "０OK");
         return Built{dlg, after};
     }},
    {"HaiInsideAccessKeyCaption",
     [](sim::Desktop& d, sim::ProgramId p) {
         plat::Hwnd dlg = Dialog(d, p);
         plat::Hwnd hai = Child(d, p, dlg, "TButton", "はい(&Y)");
         return Built{dlg, hai};
     }},
};

class ButtonSearchTest : public ::testing::TestWithParam<SearchCase> {
protected:
    sim::Desktop desktop;
};

TEST_P(ButtonSearchTest, FindsTheButtonTheTablesRank) {
    const sim::ProgramId program = desktop.AddProgram("dialogs");
    const Built built = GetParam().build(desktop, program);
    EXPECT_EQ(FindAssentButton(built.parent), built.expected);
}

// The case names become part of the test names, so gtest needs them unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonSearchTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonSearchPatterns, AreTheThreeWordsInTheAnsiCodePage) {
    // The order is checked as well as the words, because a pattern's index is its rank: OK, then
    // YES, then はい.
    const auto patterns = AnsiAssentCaptions();
    ASSERT_EQ(patterns.size(), 3u);
    EXPECT_EQ(patterns[0], "OK");
    EXPECT_EQ(patterns[1], "YES");
    EXPECT_EQ(patterns[2], "\x82\xCD\x82\xA2");  // はい
}

TEST(ButtonSearchMatch, CountsOnlyOccurrencesAtCharacterBoundaries) {
    struct Row {
        std::string text;
        bool found;
    };
    // K and O are not hexadecimal digits, so each \x4F escape ends before them and the letter
    // stays a byte of its own.
    const Row rows[] = {
        {"OK", true},
        {"", false},
        {"\x82\x4FK", false},       // trail byte O, then K
        {"\x82\x4FOK", true},       // a whole character, then OK
        {"A\x82\x4FK", false},      // the walk starts over after a single byte
        {"\x82\xCD\x82\xA2", false},  // はい has no OK
        {"O", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ContainsAtCharBoundary(row.text, "OK"), row.found);
    }
}

}  // namespace
