// The tray component seen from the shell: what it adds, modifies and deletes,
// its identifiers, its errors and the record it hands over.
#include "TrayFixture.h"

#include <functional>
#include <string>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---------------------------------------------------------------- identifiers

TEST_F(TrayTest, IdentifiersFollowTheLastEntryAndStartAgainAtOne) {
    TTaskTray* first = NewTray();
    TTaskTray* second = NewTray();
    EXPECT_EQ(first->IconID(), 1);
    EXPECT_EQ(second->IconID(), 2);

    // Freeing the first leaves only entry "2", so the next identifier is 2 + 1 = 3, although 1 is
    // free again.
    first->Free();
    TTaskTray* third = NewTray();
    EXPECT_EQ(third->IconID(), 3) << "one more than the last entry, not the lowest free number";
    EXPECT_THAT(ListEntries(), ElementsAre("2", "3"));
    // The object beside each entry must stay paired with its text after an earlier entry goes.
    EXPECT_EQ(TaskTray::TrayIconList().Objects(0), second);
    EXPECT_EQ(TaskTray::TrayIconList().Objects(1), third);

    second->Free();
    third->Free();
    EXPECT_EQ(TaskTray::TrayIconList().Count(), 0);
    // With no last entry to count from, numbering falls back to 1.
    EXPECT_EQ(NewTray()->IconID(), 1);
}

TEST_F(TrayTest, ANewComponentSkipsAnIdentifierThatALiveOneTookThroughIconID) {
    TTaskTray* first = NewTray();
    NewTray();
    first->SetIconID(3);  // the list now reads "3", "2"
    EXPECT_THAT(ListEntries(), ElementsAre("3", "2"));
    // The last entry is "2", which gives 2 + 1 = 3. The first component already holds 3, so the
    // search goes on to 4.
    EXPECT_EQ(NewTray()->IconID(), 4);
}

TEST_F(TrayTest, SettingTheCurrentIdentifierDoesNothing) {
    TTaskTray* tray = ShownTray();
    const std::size_t mark = Mark();
    // The component's own entry must not count as a duplicate here, or setting the same value
    // would raise the error meant for another component's identifier.
    EXPECT_NO_THROW(tray->SetIconID(1));
    EXPECT_THAT(CallsSince(mark), IsEmpty());
    EXPECT_THAT(ListEntries(), ElementsAre("1"));
}

TEST_F(TrayTest, ChangingTheIdentifierWhileShownMovesTheIconToTheNewOne) {
    // An unregistered component takes identifier 1, so the shown one differs from it in both list
    // position and number.
    NewTray();
    TTaskTray* tray = ShownTray();  // identifier 2
    const plat::Hwnd window = LastRecord().hWnd;
    const std::size_t mark = Mark();

    tray->SetIconID(7);

    // The shell knows an icon by its window and identifier, so a new identifier cannot be sent as
    // a modify. The old icon is deleted first, then added again under 7.
    EXPECT_THAT(CallsSince(mark), ElementsAre(Delete(2), Add(7)));
    EXPECT_EQ(LastRecord().hWnd, window);
    EXPECT_EQ(LastRecord().uCallbackMessage, 0x0466u);  // WM_USER + 102
    EXPECT_THAT(ShellIds(), ElementsAre(7u));
    EXPECT_TRUE(tray->Registered());
    EXPECT_EQ(tray->IconID(), 7);
    EXPECT_THAT(ListEntries(), ElementsAre("1", "7")) << "the entry keeps its place";
    EXPECT_EQ(TaskTray::TrayIconList().Objects(1), tray);
}

TEST_F(TrayTest, ChangingTheIdentifierWhileUnregisteredSendsNothing) {
    TTaskTray* tray = NewTray();
    const std::size_t mark = Mark();
    tray->SetIconID(5);
    EXPECT_THAT(CallsSince(mark), IsEmpty());
    // The list follows the property at once, even though the shell hears of the identifier only
    // when the component is registered below.
    EXPECT_THAT(ListEntries(), ElementsAre("5"));

    tray->SetRegistered(true);
    EXPECT_THAT(ShellIds(), ElementsAre(5u));
}

// ---------------------------------------------------------------- states

TEST_F(TrayTest, RegisteringAddsTheIconWithTheWholeRecord) {
    TTaskTray* tray = NewTray();
    EXPECT_FALSE(tray->Registered());
    EXPECT_THAT(desktop.TrayCalls(), IsEmpty()) << "creation sends nothing";

    tray->SetRegistered(true);

    // No call came before, so a mark of 0 covers the whole history. The assertion is fatal because
    // LastRecord reads the last call, which must exist.
    ASSERT_THAT(CallsSince(0), ElementsAre(Add(1)));
    ASSERT_NE(TaskTray::NotifyWindow(), nullptr);
    const plat::NotifyIconRecord& r = LastRecord();
    EXPECT_EQ(r.cbSize, sizeof(plat::NotifyIconRecord));
    EXPECT_EQ(r.hWnd, TaskTray::NotifyWindow()->Handle());
    EXPECT_EQ(r.uCallbackMessage, 0x0466u);
    // Without a tip the flags are 3. The tip tests below see 7 once there is one, so the
    // difference of 4 marks the tip field as valid.
    EXPECT_EQ(r.uFlags, 3u);
    EXPECT_EQ(r.hIcon, tray->Icon()->Handle());
    // Two empty handles would also compare equal above, so the handle must be a real one too.
    EXPECT_NE(r.hIcon, plat::kNoIcon);
    EXPECT_EQ(r.szTip[0], '\0');
    EXPECT_TRUE(tray->Registered());
    EXPECT_THAT(ShellIds(), ElementsAre(1u));
}

TEST_F(TrayTest, RegisteringTwiceAddsOnce) {
    TTaskTray* tray = ShownTray();
    const std::size_t mark = Mark();
    tray->SetRegistered(true);
    EXPECT_THAT(CallsSince(mark), IsEmpty());
}

TEST_F(TrayTest, UnregisteringRemovesTheIcon) {
    TTaskTray* tray = ShownTray();
    const std::size_t mark = Mark();
    tray->SetRegistered(false);
    EXPECT_THAT(CallsSince(mark), ElementsAre(Delete(1)));
    EXPECT_THAT(desktop.TrayIcons(), IsEmpty());
    EXPECT_FALSE(tray->Registered());

    const std::size_t again = Mark();
    tray->SetRegistered(false);
    // DeleteIcon is also called directly, past the check for an unchanged Registered value, and
    // must notice by itself that no icon was added.
    tray->DeleteIcon();
    EXPECT_THAT(CallsSince(again), IsEmpty()) << "nothing to delete once the shell holds nothing";
}

TEST_F(TrayTest, ARefusedAddLeavesTheComponentRegisteredAndTheNextTipChangeTriesAgain) {
    TTaskTray* tray = NewTray();
    // One refusal is used up by the add below, so the later tip change meets a shell that accepts
    // again.
    desktop.RefuseTrayIcons(1);
    try {
        tray->SetRegistered(true);
        // FAIL returns from the test, so the checks after the catch block run only when the
        // exception came.
        FAIL() << "the refused add raised nothing";
    } catch (const vcl::EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "タスクトレイに登録できません");
    }
    // Registered holds what was asked for, not what the shell has. The component must track
    // separately whether the add succeeded, and that decides between add and modify next time.
    EXPECT_TRUE(tray->Registered());
    EXPECT_THAT(desktop.TrayIcons(), IsEmpty());

    // Marking after the failure keeps the refused add out of the count, so the Add seen below is a
    // second attempt.
    const std::size_t mark = Mark();
    tray->SetTipString("Vennik");
    EXPECT_THAT(CallsSince(mark), ElementsAre(Add(1)));
    EXPECT_THAT(ShellIds(), ElementsAre(1u));
}

TEST_F(TrayTest, ARefusedModifyKeepsTheIconAddedSoTheNextChangeModifiesAgain) {
    TTaskTray* tray = ShownTray();
    desktop.RefuseTrayIcons(1);
    // Here the add has already succeeded and only the modify is refused. The new text is stored
    // before the shell is called, so the property reads "a" although the call raised.
    EXPECT_THROW(tray->SetTipString("a"), vcl::EInvalidOperation);
    EXPECT_TRUE(tray->Registered());
    EXPECT_EQ(tray->TipString(), "a");

    const std::size_t mark = Mark();
    tray->SetTipString("b");
    // An add here would mean that the refusal had wiped the record of the icon being held.
    EXPECT_THAT(CallsSince(mark), ElementsAre(Modify(1)));
    EXPECT_EQ(desktop.TrayIcons().at(0).tipAnsi, "b");
}

TEST_F(TrayTest, ModifiesLeaveTheWindowAndMessageOfTheAdd) {
    TTaskTray* tray = ShownTray();
    // This is a copy because LastRecord refers into the list of calls, which the changes below
    // make longer.
    const plat::NotifyIconRecord added = LastRecord();
    // A new window handle would show if a modify asked for it again.
    TaskTray::NotifyWindow()->DestroyHandle();

    tray->SetTipString("tip");
    tray->UpdateIcon();

    const auto& calls = desktop.TrayCalls();
    ASSERT_EQ(calls.size(), 3u);
    // Call 0 is the add itself, so only the two modifies, 1 and 2, are compared with it.
    for (std::size_t i = 1; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].operation, plat::kNimModify);
        EXPECT_TRUE(calls[i].result);
        EXPECT_EQ(calls[i].record.cbSize, added.cbSize);
        EXPECT_EQ(calls[i].record.hWnd, added.hWnd);
        EXPECT_EQ(calls[i].record.uCallbackMessage, added.uCallbackMessage);
    }
    // The modifies reused the window handle stored at the add. Had either asked the window for its
    // handle, a new one would be allocated here.
    EXPECT_FALSE(TaskTray::NotifyWindow()->HandleAllocated());
}

TEST_F(TrayTest, DestroyingTheComponentRemovesItsIconAndEntry) {
    NewTray();
    TTaskTray* tray = ShownTray();
    const std::size_t mark = Mark();
    // Nothing unregisters the component first, so the delete must come from its destruction, while
    // its identifier is still known.
    tray->Free();
    EXPECT_THAT(CallsSince(mark), ElementsAre(Delete(2)));
    EXPECT_THAT(desktop.TrayIcons(), IsEmpty());
    EXPECT_THAT(ListEntries(), ElementsAre("1"));
}

// ---------------------------------------------------------------- errors

struct ErrorCase {
    // One rejected action. It serves as the test's name suffix, so it must be unique and hold only
    // letters, digits or underscores.
    const char* name;
    // Brings the two components to their starting state; its shell calls are not counted.
    std::function<void(TTaskTray* tray, TTaskTray* other)> prepare;
    // The single action that must raise, applied to the component with identifier 1.
    std::function<void(TTaskTray* tray)> act;
    const char* text;
};

class TrayErrorTest : public TrayTest, public ::testing::WithParamInterface<ErrorCase> {};

// Each case compares the shell calls, the list, the shell's icons and the component's own
// properties before and after, so a setter must check its value before it changes anything.
TEST_P(TrayErrorTest, RaisesItsTextAndChangesNothing) {
    const ErrorCase& c = GetParam();
    TTaskTray* tray = NewTray();
    TTaskTray* other = NewTray();
    c.prepare(tray, other);
    // The snapshots come after the preparation, so only what the failing action does can make a
    // difference.
    const std::size_t mark = Mark();
    const std::vector<std::string> entries = ListEntries();
    const std::vector<std::uint32_t> shell = ShellIds();
    const int id = tray->IconID();
    const bool registered = tray->Registered();

    try {
        c.act(tray);
        FAIL() << "nothing was raised";
    } catch (const vcl::EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), c.text);
    }

    EXPECT_THAT(CallsSince(mark), IsEmpty());
    EXPECT_EQ(ListEntries(), entries);
    EXPECT_EQ(ShellIds(), shell);
    EXPECT_EQ(tray->IconID(), id);
    EXPECT_EQ(tray->Registered(), registered);
}

const auto kNothing = [](TTaskTray*, TTaskTray*) {};
// Registers only the first component. The other keeps identifier 2 in the list without an icon in
// the shell.
const auto kShown = [](TTaskTray* tray, TTaskTray*) { tray->SetRegistered(true); };

// Zero and -5 cover the edge and the inside of the forbidden range. Identifier 2 belongs to a
// component that is not shown, so duplicates are judged by the list, not by the shell. A missing
// icon is noticed before Registered changes, so it stays false, unlike after a refused add.
INSTANTIATE_TEST_SUITE_P(
    Errors, TrayErrorTest,
    ::testing::Values(
        ErrorCase{"IdentifierZero", kShown, [](TTaskTray* t) { t->SetIconID(0); }, "0以下は指定できません"},
        ErrorCase{"IdentifierNegative", kNothing, [](TTaskTray* t) { t->SetIconID(-5); }, "0以下は指定できません"},
        ErrorCase{"IdentifierOfAnother", kShown, [](TTaskTray* t) { t->SetIconID(2); },
                  "同じアイコン識別子が有ります"},
        ErrorCase{"RegisteredWithoutIcon", [](TTaskTray* t, TTaskTray*) { t->Icon()->Clear(); },
                  [](TTaskTray* t) { t->SetRegistered(true); }, "アイコンが指定されていません"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- tip text

TEST_F(TrayTest, TheTipGivesTheFlagsAndReachesTheShellCutTo63Bytes) {
    TTaskTray* tray = ShownTray();
    tray->SetTipString(std::string(100, 'a'));
    EXPECT_EQ(LastRecord().uFlags, 7u);
    // Building a string from the buffer stops at the first zero byte, so this also proves that the
    // cut text is terminated.
    EXPECT_EQ(std::string(LastRecord().szTip), std::string(63, 'a'));
    EXPECT_EQ(desktop.TrayIcons().at(0).tipAnsi, std::string(63, 'a'));
    EXPECT_EQ(tray->TipString(), std::string(100, 'a')) << "the property keeps the whole text";

    // Emptied, the tip is handed over empty once, or the shell would keep
    // showing the old one; after that an empty tip is not sent at all.
    tray->SetTipString("");
    EXPECT_EQ(LastRecord().uFlags, 7u);
    EXPECT_EQ(LastRecord().szTip[0], '\0');
    EXPECT_EQ(desktop.TrayIcons().at(0).tipAnsi, "");
    // An update without any change sends the record again, which shows the flags for a tip that is
    // already empty on both sides.
    tray->UpdateIcon();
    EXPECT_EQ(LastRecord().uFlags, 3u);
}

// A tip in code page 932 bytes and how much of it must survive the cut at 63 bytes.
struct TipCase {
    const char* name;
    std::string tip;
    std::size_t sent;  // bytes that reach the shell
};

// Without this, the test framework would print the raw bytes of the structure, since it cannot
// know its layout.
void PrintTo(const TipCase& c, std::ostream* os) { *os << c.name; }

class TrayTipTest : public TrayTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(TrayTipTest, ADoubleByteCharacterIsNeverCutInHalf) {
    const TipCase& c = GetParam();
    TTaskTray* tray = ShownTray();
    tray->SetTipString(c.tip);
    // The expected text is the first bytes of the input, so the cut may drop the end but not
    // replace or pad anything.
    EXPECT_EQ(std::string(LastRecord().szTip), c.tip.substr(0, c.sent));
}

// "ぁ" in code page 932 is 82 9F; its trail byte is also a lead byte, so only a
// walk from the start tells the halves apart.
const std::string kSmallA = "\x82\x9F";
// Forty pairs make 80 bytes, well past the limit, so the cut falls inside the run.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// With 62 single bytes the lead byte would be the 63rd, so the pair goes and 62 remain. With 61
// the pair fills bytes 62 and 63, and only "b" is lost. One "a" and 31 pairs make 1 + 62 = 63, so
// the last trail byte stays although it looks like a lead. Pairs alone fit 31 times, giving 62.
// The short text has 7 + 2 = 9 bytes and is not cut.
INSTANTIATE_TEST_SUITE_P(
    Tips, TrayTipTest,
    ::testing::Values(TipCase{"LeadByteAt63rd", std::string(62, 'a') + kSmallA, 62},
                      TipCase{"PairEndsAt63rd", std::string(61, 'a') + kSmallA + "b", 63},
                      TipCase{"TrailThatLooksLikeALeadAt63rd", "a" + Repeat(kSmallA, 40), 63},
                      TipCase{"EvenRunOfPairs", Repeat(kSmallA, 40), 62},
                      TipCase{"ShortTextWhole", "Vennik " + kSmallA, 9}),
    [](const ::testing::TestParamInfo<TipCase>& info) { return std::string(info.param.name); });

TEST_F(TrayTest, TheSameTipSendsNothing) {
    TTaskTray* tray = ShownTray();
    tray->SetTipString("Vennik");
    const std::size_t mark = Mark();
    tray->SetTipString("Vennik");
    EXPECT_THAT(CallsSince(mark), IsEmpty());
}

// ---------------------------------------------------------------- icon

TEST_F(TrayTest, IconNoneRemovesTheIconAndUnregisters) {
    TTaskTray* tray = ShownTray();
    tray->SetIcon(nullptr);
    // Only the last call is compared, so the component may send other calls on the way, as long as
    // it ends with the delete.
    EXPECT_EQ(desktop.TrayCalls().back().operation, plat::kNimDelete);
    EXPECT_THAT(desktop.TrayIcons(), IsEmpty());
    EXPECT_FALSE(tray->Registered());
    EXPECT_TRUE(tray->Icon()->Empty());
}

TEST_F(TrayTest, TheOwnIconChangesNothing) {
    TTaskTray* tray = ShownTray();
    const std::size_t mark = Mark();
    // Source and target are the same object here. A copy that cleared its target first would lose
    // the image, which the last check would show.
    tray->SetIcon(tray->Icon());
    EXPECT_THAT(CallsSince(mark), IsEmpty());
    EXPECT_FALSE(tray->Icon()->Empty());
}

TEST_F(TrayTest, AnotherIconIsCopiedAndShown) {
    TTaskTray* tray = ShownTray();
    // This icon lives on the stack and dies before the form does, so the component must not keep a
    // pointer to it.
    vcl::TIcon other;
    other.LoadFromIcoBytes(res::ProgramIco().data(), res::ProgramIco().size());
    const std::size_t mark = Mark();

    tray->SetIcon(&other);

    EXPECT_NE(tray->Icon(), &other);
    EXPECT_FALSE(other.Empty()) << "the given icon stays with its owner";
    // The loop below would pass on an empty list, so at least one call is required first.
    ASSERT_FALSE(CallsSince(mark).empty());
    // Copying may notify more than once, so the number of modifies is left open, but an add or
    // delete is not allowed.
    for (const ShellCall& call : CallsSince(mark)) EXPECT_EQ(call, Modify(1));
    EXPECT_EQ(desktop.TrayIcons().at(0).icon, tray->Icon()->Handle());
}

TEST_F(TrayTest, AChangeOfTheIconImageUpdatesTheShownIcon) {
    TTaskTray* tray = ShownTray();
    const std::size_t mark = Mark();
    // The image is changed through the icon itself and SetIcon is not called, so the component
    // must hear of it through the icon's own change notice.
    tray->Icon()->LoadFromIcoBytes(res::ProgramIco().data(), res::ProgramIco().size());
    EXPECT_THAT(CallsSince(mark), ElementsAre(Modify(1)));
    EXPECT_EQ(desktop.TrayIcons().at(0).icon, tray->Icon()->Handle());
}

// ---------------------------------------------------------------- menus

TEST_F(TrayTest, AMenuFreedWhileHeldByBothPropertiesClearsBoth) {
    TTaskTray* tray = NewTray();
    auto* menu = new vcl::TPopupMenu(form);
    auto* kept = new vcl::TPopupMenu(form);
    tray->SetPopupMenuL(menu);
    // One menu sits in both properties, so the notice of its end must clear both and not stop at
    // the first match.
    tray->SetPopupMenuR(menu);
    const std::size_t mark = Mark();

    menu->Free();
    EXPECT_EQ(tray->PopupMenuL(), nullptr);
    EXPECT_EQ(tray->PopupMenuR(), nullptr);

    tray->SetPopupMenuR(kept);
    delete kept;  // not through Free: the notice comes from what is left of it
    EXPECT_EQ(tray->PopupMenuR(), nullptr);
    EXPECT_THAT(CallsSince(mark), IsEmpty());
}

TEST_F(TrayTest, AMenuNoLongerHeldLeavesTheOtherReferenceAlone) {
    TTaskTray* tray = NewTray();
    auto* first = new vcl::TPopupMenu(form);
    auto* second = new vcl::TPopupMenu(form);
    tray->SetPopupMenuR(first);
    // Replacing the first menu must drop the reference to it. Its later end then finds no property
    // that still points to it.
    tray->SetPopupMenuR(second);
    tray->SetPopupMenuL(second);
    first->Free();
    EXPECT_EQ(tray->PopupMenuR(), second);
    EXPECT_EQ(tray->PopupMenuL(), second);
}

// ---------------------------------------------------------------- design state

TEST_F(TrayTest, InTheDesignStateNothingReachesTheShell) {
    TTaskTray* tray = NewTray();
    // The state is set before registering, so Registered is stored but no icon is added and no
    // callback window is made.
    tray->SetDesigning(true);
    tray->SetRegistered(true);
    tray->SetTipString("tip");
    tray->SetIconID(4);
    tray->Icon()->LoadFromIcoBytes(res::ProgramIco().data(), res::ProgramIco().size());
    tray->UpdateIcon();
    tray->Loaded();

    EXPECT_TRUE(tray->Registered());
    EXPECT_THAT(desktop.TrayCalls(), IsEmpty());
    EXPECT_EQ(TaskTray::NotifyWindow(), nullptr);
    // The component still reads as registered when it is destroyed, yet it must not send a delete
    // for an icon the shell never got.
    tray->Free();
    EXPECT_THAT(desktop.TrayCalls(), IsEmpty());
}

TEST_F(TrayTest, AfterLoadingARegisteredComponentModifiesItsIcon) {
    TTaskTray* tray = ShownTray();
    const std::size_t mark = Mark();
    tray->Loaded();
    // The icon was already added when the property was set, so loading sends a modify, not a
    // second add.
    EXPECT_THAT(CallsSince(mark), ElementsAre(Modify(1)));

    tray->SetRegistered(false);
    const std::size_t idle = Mark();
    tray->Loaded();
    EXPECT_THAT(CallsSince(idle), IsEmpty());
}

// ---------------------------------------------------------------- callback window

TEST_F(TrayTest, TheCallbackWindowIsAnEmptyChildOfTheOwnerSharedByAllComponents) {
    // A component has to be shown here, because the callback window is made for the first add and
    // not when a component is created.
    ShownTray();
    TNotifyWindow* window = TaskTray::NotifyWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Owner(), form);
    EXPECT_EQ(window->Parent(), form);
    const plat::Hwnd hwnd = window->Handle();
    EXPECT_EQ(plat::GetParent(hwnd), form->Handle());
    EXPECT_NE(desktop.Style(hwnd) & plat::kWsChild, 0u);
    EXPECT_EQ(window->Left(), 0);
    EXPECT_EQ(window->Top(), 0);
    // The rectangle is measured by its differences, so the form's own position on the screen does
    // not matter.
    const plat::Rect r = desktop.WindowRect(hwnd);
    EXPECT_EQ(r.right - r.left, 0);
    EXPECT_EQ(r.bottom - r.top, 0);

    auto* otherForm = new vcl::TForm(vcl::Application.Get());
    // The window already exists, so this add uses it, although the component belongs to another
    // form.
    ShownTray(otherForm);
    EXPECT_EQ(TaskTray::NotifyWindow(), window);
    EXPECT_EQ(LastRecord().hWnd, hwnd);
}

TEST_F(TrayTest, AComponentOutlivingTheCallbackWindowGetsANewOneUnderItsOwner) {
    auto* firstForm = new vcl::TForm(vcl::Application.Get());
    // Created first but not registered, so it does not decide the window's owner. The component
    // registered next does, and its form takes the window with it.
    TTaskTray* survivor = NewTray();  // of the fixture's form
    ShownTray(firstForm);
    const plat::Hwnd old = TaskTray::NotifyWindow()->Handle();

    firstForm->Free();
    EXPECT_EQ(TaskTray::NotifyWindow(), nullptr);
    EXPECT_THAT(desktop.TrayIcons(), IsEmpty());

    survivor->SetRegistered(true);
    ASSERT_NE(TaskTray::NotifyWindow(), nullptr);
    EXPECT_EQ(TaskTray::NotifyWindow()->Owner(), form);
    // The new handle must differ from the old one, since a handle remembered from the destroyed
    // window would send the shell's messages nowhere.
    EXPECT_NE(LastRecord().hWnd, old);
    EXPECT_TRUE(plat::IsWindow(LastRecord().hWnd));
}

}  // namespace
