// The searches a settings file can switch on: the push buttons Windows nests in
// task dialogs, and button classes given by a prefix. Each case is a window
// tree and a settings file; the search must find exactly the expected button.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/ButtonSearch.h"
#include "app/OptInSearch.h"
#include "platform/sim/Desktop.h"
#include "tests/support/TaskDialogTree.h"

namespace {

using plat::Hwnd;

// Takes a case's file through the same steps as a real one: decode, parse, apply. Both the parser
// and ApplySettings must report no problem, so a mistyped case fails here and not as a puzzling
// search result.
WatchSettings FromFile(std::string_view file) {
    const ParsedSettings parsed = ParseSettings(DecodeSettingsText(file, nullptr));
    EXPECT_TRUE(parsed.problems.empty()) << file;
    std::vector<SettingsProblem> problems;
    WatchSettings settings = ApplySettings(parsed, SystemCodePage(), &problems);
    EXPECT_TRUE(problems.empty()) << file;
    return settings;
}

// Builds window trees of another program.
struct Scene {
    // The desktop belongs to the fixture. A Scene only refers to it and must not outlive it.
    sim::Desktop& desktop;
    sim::ProgramId program;
    sim::ProgramId stranger;  // another program, so another thread

    // Makes a visible top-level window but doesn't bring it to the front, because the search is
    // handed its parent window directly.
    Hwnd Top(const char* cls) {
        sim::WindowSpec spec;
        spec.className = cls;
        spec.captionUtf8 = "確認";
        spec.style = plat::kWsPopup | plat::kWsVisible | plat::kWsCaption;
        spec.rect = {200, 200, 600, 400};
        return desktop.CreateWindowFor(program, spec);
    }
    // Kind is ORed into the window style. BS_PUSHBUTTON is 0, so hosts and panels made with the
    // default get no extra bits. A negative owner stands for the scene's own program.
    Hwnd Child(Hwnd parent, const char* cls, std::string caption = "", std::uint32_t kind = plat::kBsPushButton,
               sim::ProgramId owner = -1) {
        sim::WindowSpec spec;
        spec.className = cls;
        spec.captionUtf8 = std::move(caption);
        spec.style = plat::kWsChild | plat::kWsVisible | kind;
        spec.rect = {10, 10, 110, 40};
        spec.parentOrOwner = parent;
        return desktop.CreateWindowFor(owner < 0 ? program : owner, spec);
    }
    TaskDialogTree Task(std::vector<TaskDialogButton> buttons) {
        return ShowTaskDialog(desktop, program, buttons, false);
    }
    // Sets WS_DISABLED while acting as the program that owns the window. The old style is read
    // first and kept, so the button's kind and visibility don't change. It suits windows of
    // program, not those of stranger.
    void Disable(Hwnd h) {
        desktop.ActAs(program, [h] {
            const auto style = static_cast<std::uint32_t>(plat::GetWindowLongA(h, plat::kGwlStyle));
            plat::SetWindowLongA(h, plat::kGwlStyle, static_cast<std::int32_t>(style | plat::kWsDisabled));
        });
    }
};

struct Built {
    // The cases without a foreground window put kNoWindow here.
    Hwnd parent{};    // the window in front
    Hwnd expected{};  // what the search must find, 0 for nothing
};

struct Case {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in its
    // messages, not the raw bytes of the struct.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
    const char* file;  // the settings file
    // Called inside the test with the fixture's desktop, so the windows exist only for that one
    // case.
    std::function<Built(Scene&)> build;
};

constexpr const char* kTaskDialogsOn = "[Watch]\nTaskDialogs = yes\n";
constexpr const char* kWinForms = "[Watch]\nButtonClasses = TButton, Button, WindowsForms10.BUTTON.*\n";
constexpr const char* kWinFormsButton = "WindowsForms10.BUTTON.app.0.2bf8098_r6_ad1";
constexpr const char* kWinFormsForm = "WindowsForms10.Window.8.app.0.2bf8098_r6_ad1";

// A task dialog's shape with the last link of the chain replaced.
Built NestedUnder(Scene& s, const std::vector<const char*>& chain, const char* top = "#32770") {
    const Hwnd dialog = s.Top(top);
    Hwnd parent = dialog;
    // Each class becomes a child of the one before. {"DirectUIHWND", "CtrlNotifySink", "Static"}
    // gives dialog, DirectUIHWND, CtrlNotifySink, Static and then the OK button, one level too
    // deep.
    for (const char* cls : chain) parent = s.Child(parent, cls);
    s.Child(parent, "Button", "OK");
    // The expected button is fixed at none, so this helper only suits trees in which nothing may
    // be found.
    return {dialog, {}};
}

const Case kTaskDialogCases[] = {
    {"TheExactShapeIsFound", kTaskDialogsOn,
     [](Scene& s) {
         // The first button's caption is no word of the list. The second matches はい although its
         // caption goes on with the access key (&Y).
         auto t = s.Task({{"いいえ(&N)", plat::kIdNo}, {"はい(&Y)", plat::kIdYes}});
         return Built{t.dialog, t.buttons[1]};
     }},
    {"ADefaultPushButtonCounts", kTaskDialogsOn,
     [](Scene& s) {
         auto t = s.Task({{"OK", plat::kIdOk, plat::kBsDefPushButton}});
         return Built{t.dialog, t.buttons[0]};
     }},
    {"WordsOutrankTheOrderOfTheWindows", kTaskDialogsOn,
     [](Scene& s) {
         // OK stands last among the windows but first among the words, and the word decides. A
         // search that went window by window would stop at はい.
         auto t = s.Task({{"はい", plat::kIdYes}, {"Yes", 100}, {"OK", plat::kIdOk}});
         return Built{t.dialog, t.buttons[2]};
     }},
    {"OneWordTakesTheFirstListed", kTaskDialogsOn,
     [](Scene& s) {
         // Both numbered captions match the word OK, so here the order of the windows decides.
         // Cancel comes before them but matches no word.
         auto t = s.Task({{"Cancel", plat::kIdCancel}, {"OK 1", 100}, {"OK 2", 101}});
         return Built{t.dialog, t.buttons[1]};
     }},
    {"ACommandLinkIsPassedOver", kTaskDialogsOn,
     [](Scene& s) {
         auto t = s.Task({{"はい", plat::kIdYes}, {"OK", 1001, plat::kBsCommandLink}});
         return Built{t.dialog, t.buttons[0]};
     }},
    {"NoCommandLinkNorCheckBoxNorRadioButtonNorOwnerDrawn", kTaskDialogsOn,
     [](Scene& s) {
         // All seven are captioned OK, so only their kind can rule them out. The owner-drawn one
         // is refused here, although a class prefix accepts that kind.
         auto t = s.Task({{"OK", 1, plat::kBsCommandLink},
                          {"OK", 2, plat::kBsDefCommandLink},
                          {"OK", 3, plat::kBsCheckBox},
                          {"OK", 4, plat::kBsAutoCheckBox},
                          {"OK", 5, plat::kBsRadioButton},
                          {"OK", 6, plat::kBsOwnerDraw},
                          {"OK", 7, plat::kBsGroupBox}});
         return Built{t.dialog, {}};
     }},
    {"AHiddenButtonIsNot", kTaskDialogsOn,
     [](Scene& s) {
         // The hidden button has the higher word. Finding はい therefore shows that the hidden one
         // was skipped, not merely outranked.
         auto t = s.Task({{"OK", plat::kIdOk}, {"はい", plat::kIdYes}});
         s.desktop.Show(t.buttons[0], plat::kSwHide);
         return Built{t.dialog, t.buttons[1]};
     }},
    {"AButtonInAHiddenSinkIsNot", kTaskDialogsOn,
     [](Scene& s) {
         auto t = s.Task({{"OK", plat::kIdOk}});
         // Only the sink is hidden, not the button. The search has to take the visibility of the
         // parents into account too.
         s.desktop.Show(t.sinks[0], plat::kSwHide);
         return Built{t.dialog, {}};
     }},
    {"ADisabledButtonIsNot", kTaskDialogsOn,
     [](Scene& s) {
         auto t = s.Task({{"OK", plat::kIdOk}, {"はい", plat::kIdYes}});
         s.Disable(t.buttons[0]);
         return Built{t.dialog, t.buttons[1]};
     }},
    {"AButtonOfAnotherThreadIsNot", kTaskDialogsOn,
     [](Scene& s) {
         // The dialog's own button matches no word, which leaves the stranger's OK in the same
         // sink as the only candidate. Its place, class and caption all fit; just its thread
         // doesn't.
         auto t = s.Task({{"いいえ", plat::kIdNo}});
         s.Child(t.sinks[0], "Button", "OK", plat::kBsPushButton, s.stranger);
         return Built{t.dialog, {}};
     }},
    {"AButtonOneLevelDeeperIsNot", kTaskDialogsOn,
     [](Scene& s) { return NestedUnder(s, {"DirectUIHWND", "CtrlNotifySink", "Static"}); }},
    {"AButtonOneLevelShallowerIsNot", kTaskDialogsOn, [](Scene& s) { return NestedUnder(s, {"DirectUIHWND"}); }},
    {"ASinkRightUnderTheDialogIsNot", kTaskDialogsOn, [](Scene& s) { return NestedUnder(s, {"CtrlNotifySink"}); }},
    {"ASinkUnderAnotherHostIsNot", kTaskDialogsOn,
     [](Scene& s) { return NestedUnder(s, {"Static", "CtrlNotifySink"}); }},
    {"AHostUnderAnotherChildIsNot", kTaskDialogsOn,
     [](Scene& s) { return NestedUnder(s, {"Static", "DirectUIHWND", "CtrlNotifySink"}); }},
    {"TheShapeInAWindowOfAnotherClassIsNot", kTaskDialogsOn,
     [](Scene& s) { return NestedUnder(s, {"DirectUIHWND", "CtrlNotifySink"}, "TaskDialogFrame"); }},
    {"AButtonInAPanelIsLeftAloneAsBefore", kTaskDialogsOn, [](Scene& s) { return NestedUnder(s, {"TPanel"}); }},
    {"TheDirectChildrenWinWhenBothFindOne", kTaskDialogsOn,
     [](Scene& s) {
         // OK outranks はい as a word, but the direct child's search comes first.
         auto t = s.Task({{"OK", plat::kIdOk}});
         const Hwnd direct = s.Child(t.dialog, "Button", "はい");
         return Built{t.dialog, direct};
     }},
    {"OffByDefault", "[Watch]\n",
     [](Scene& s) {
         // The section is there but the key isn't, so this checks the default. The next case gets
         // the same result from an explicit no.
         auto t = s.Task({{"はい(&Y)", plat::kIdYes}});
         return Built{t.dialog, {}};
     }},
    {"SwitchedOffByNo", "[Watch]\nTaskDialogs = no\n",
     [](Scene& s) {
         auto t = s.Task({{"はい(&Y)", plat::kIdYes}});
         return Built{t.dialog, {}};
     }},
    {"NoForegroundNoNestedSearch", kTaskDialogsOn,
     [](Scene& s) {
         // The dialog exists and would be found if it were passed as the parent. Without a parent
         // the search must not go looking for one.
         s.Task({{"OK", plat::kIdOk}});
         return Built{plat::kNoWindow, {}};
     }},
};

const Case kPrefixCases[] = {
    {"AnOwnerDrawnWinFormsButtonIsFound", kWinForms,
     [](Scene& s) {
         const Hwnd form = s.Top(kWinFormsForm);
         s.Child(form, kWinFormsButton, "Cancel", plat::kBsOwnerDraw);
         // Owner-drawn is the usual style of these buttons, so the kind that rules out a task
         // dialog's button must be accepted under a prefix.
         const Hwnd ok = s.Child(form, kWinFormsButton, "OK", plat::kBsOwnerDraw);
         return Built{form, ok};
     }},
    {"WithoutThePrefixItIsLeftAlone", "[Watch]\n",
     [](Scene& s) {
         const Hwnd form = s.Top(kWinFormsForm);
         s.Child(form, kWinFormsButton, "OK", plat::kBsOwnerDraw);
         return Built{form, {}};
     }},
    {"AnExactEntryIsNoPrefix", "[Watch]\nButtonClasses = WindowsForms10.BUTTON.app.0\n",
     [](Scene& s) {
         // The entry is the beginning of the button's class, but without the closing * it has to
         // equal the whole class name.
         const Hwnd form = s.Top(kWinFormsForm);
         s.Child(form, kWinFormsButton, "OK", plat::kBsOwnerDraw);
         return Built{form, {}};
     }},
    {"PushButtonsCountCheckBoxesRadioButtonsAndCommandLinksDoNot", kWinForms,
     [](Scene& s) {
         // The five buttons that don't count come first and carry the same caption. If any of them
         // were accepted, it would be found before the push button.
         const Hwnd form = s.Top(kWinFormsForm);
         s.Child(form, kWinFormsButton, "OK", plat::kBsCheckBox);
         s.Child(form, kWinFormsButton, "OK", plat::kBsAutoCheckBox);
         s.Child(form, kWinFormsButton, "OK", plat::kBsRadioButton);
         s.Child(form, kWinFormsButton, "OK", plat::kBsGroupBox);
         s.Child(form, kWinFormsButton, "OK", plat::kBsCommandLink);
         const Hwnd push = s.Child(form, kWinFormsButton, "OK", plat::kBsDefPushButton);
         return Built{form, push};
     }},
    {"ThePrefixIsComparedWithoutCase", "[Watch]\nButtonClasses = windowsforms10.button.*\n",
     [](Scene& s) {
         const Hwnd form = s.Top(kWinFormsForm);
         const Hwnd ok = s.Child(form, kWinFormsButton, "OK", plat::kBsOwnerDraw);
         return Built{form, ok};
     }},
    {"AClassShorterThanThePrefixIsNot", kWinForms,
     [](Scene& s) {
         const Hwnd form = s.Top(kWinFormsForm);
         // The prefix WindowsForms10.BUTTON. has 22 characters and this class only 20, so it can't
         // match. The next class equals the prefix with nothing after it, which is enough. Its
         // caption is the lower-ranked Yes, so a wrong match on the short class would win and
         // show.
         s.Child(form, "WindowsForms10.BUTTO", "OK", plat::kBsOwnerDraw);
         const Hwnd bare = s.Child(form, "WindowsForms10.BUTTON.", "Yes", plat::kBsOwnerDraw);
         return Built{form, bare};
     }},
    {"WithinOnePrefixChildrenComeInZOrderWhateverTheirSuffix", kWinForms,
     [](Scene& s) {
         const Hwnd form = s.Top(kWinFormsForm);
         s.Child(form, "WindowsForms10.BUTTON.app.0.aaa", "Cancel", plat::kBsOwnerDraw);
         // The first child has the suffix aaa but no fitting caption. A search that finished one
         // full class name before the next would go on to the later aaa button and return that OK
         // instead of this one.
         const Hwnd first = s.Child(form, "WindowsForms10.BUTTON.app.0.bbb", "OK", plat::kBsOwnerDraw);
         s.Child(form, "WindowsForms10.BUTTON.app.0.aaa", "OK", plat::kBsOwnerDraw);
         return Built{form, first};
     }},
    {"WithinOnePrefixWordsOutrankZOrder", kWinForms,
     [](Scene& s) {
         const Hwnd form = s.Top(kWinFormsForm);
         // Yes comes first in Z order, but OK is the earlier word and wins within the prefix.
         s.Child(form, kWinFormsButton, "Yes", plat::kBsOwnerDraw);
         const Hwnd ok = s.Child(form, kWinFormsButton, "OK", plat::kBsOwnerDraw);
         return Built{form, ok};
     }},
    {"PrefixesInTheOrderOfTheList", "[Watch]\nButtonClasses = Button, Beta.*, Alpha.*\n",
     [](Scene& s) {
         const Hwnd form = s.Top(kWinFormsForm);
         // Alpha.1 has both the earlier place and the higher word, yet Beta.* stands before
         // Alpha.* in the list. Each prefix is searched through all words before the next prefix
         // gets its turn.
         s.Child(form, "Alpha.1", "OK", plat::kBsOwnerDraw);
         const Hwnd beta = s.Child(form, "Beta.1", "はい", plat::kBsOwnerDraw);
         return Built{form, beta};
     }},
    {"ExactClassesComeFirstWhereverTheyStandInTheList", "[Watch]\nButtonClasses = WindowsForms10.BUTTON.*, Button\n",
     [](Scene& s) {
         // The list names the prefix first, and its button has the higher word and the earlier
         // place. The exact class Button still wins, because exact entries are searched before
         // prefixes.
         const Hwnd form = s.Top(kWinFormsForm);
         s.Child(form, kWinFormsButton, "OK", plat::kBsOwnerDraw);
         const Hwnd button = s.Child(form, "Button", "はい");
         return Built{form, button};
     }},
    {"APrefixDoesNotReachGrandchildren", kWinForms,
     [](Scene& s) {
         const Hwnd form = s.Top(kWinFormsForm);
         // The panel's class doesn't begin with the button prefix, so it is no candidate itself,
         // and the OK inside it is one level too deep.
         const Hwnd panel = s.Child(form, "WindowsForms10.Window.8.app.0.2bf8098_r6_ad1");
         s.Child(panel, kWinFormsButton, "OK", plat::kBsOwnerDraw);
         return Built{form, {}};
     }},
    {"PrefixesComeBeforeTheTaskDialogsButtons",
     "[Watch]\nButtonClasses = Button, WindowsForms10.BUTTON.*\nTaskDialogs = yes\n",
     [](Scene& s) {
         auto t = s.Task({{"OK", plat::kIdOk}});
         // The nested button has the higher word OK. The search by prefix among the direct
         // children runs before the nested one, so はい is expected.
         const Hwnd direct = s.Child(t.dialog, kWinFormsButton, "はい", plat::kBsOwnerDraw);
         return Built{t.dialog, direct};
     }},
    {"NoForegroundNoPrefixSearch", kWinForms,
     [](Scene& s) {
         sim::WindowSpec spec;
         spec.className = kWinFormsButton;
         spec.captionUtf8 = "OK";
         // The button is itself a top-level window. For the Windows calls that look up child
         // windows, a null parent means the desktop, so a search that passed kNoWindow on could
         // find this one.
         spec.style = plat::kWsPopup | plat::kWsVisible | plat::kBsOwnerDraw;
         s.desktop.CreateWindowFor(s.program, spec);
         return Built{plat::kNoWindow, {}};
     }},
};

// GoogleTest builds a new fixture object for each case, so each gets an empty desktop of its own.
class OptInSearchTest : public ::testing::TestWithParam<Case> {
protected:
    sim::Desktop desktop;
};

TEST_P(OptInSearchTest, FindsExactlyTheExpectedButton) {
    // A braced list is evaluated from left to right, so the two programs are always added in this
    // order and land in the matching members.
    Scene scene{desktop, desktop.AddProgram("dialogs"), desktop.AddProgram("stranger")};
    const WatchSettings settings = FromFile(GetParam().file);
    const Built built = GetParam().build(scene);
    // The search is called directly, with no timer or watcher in between. Handles are compared, so
    // a wrong button fails as surely as none, and an empty expected handle demands that nothing is
    // found.
    EXPECT_EQ(FindAssentButton(built.parent, settings), built.expected);
}

// The case names become part of the test names, so they may hold only letters and digits and must
// be unique within their table.
INSTANTIATE_TEST_SUITE_P(TaskDialogs, OptInSearchTest, ::testing::ValuesIn(kTaskDialogCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(ClassPrefixes, OptInSearchTest, ::testing::ValuesIn(kPrefixCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The prefixes are passed without the * of the settings file. In the last two rows the first two
// bytes form one character: folding case byte by byte would make 82 57 equal to 82 77, as W and w,
// so trail bytes are compared as they are. The plain X after them still matches x.
TEST(ClassBeginsWith, AsciiWithoutCaseDoubleByteCharactersExactly) {
    const struct {
        const char* className;
        const char* prefix;
        bool begins;
    } rows[] = {
        {"WindowsForms10.BUTTON.app.0.x", "WindowsForms10.BUTTON.", true},
        {"windowsforms10.button.app", "WINDOWSFORMS10.BUTTON.", true},
        {"WindowsForms10.BUTTON", "WindowsForms10.BUTTON.", false},
        {"WindowsForms10.EDIT.app", "WindowsForms10.BUTTON.", false},
        {"Button", "", true},
        {"", "B", false},
        // ８ is 82 57 and Ｘ is 82 77 in code page 932: their trail bytes are W and w.
        {"\x82\x57X", "\x82\x77X", false},
        {"\x82\x57X", "\x82\x57x", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.className) + " / " + row.prefix);
        EXPECT_EQ(ClassBeginsWith(row.className, row.prefix), row.begins);
    }
}

}  // namespace
