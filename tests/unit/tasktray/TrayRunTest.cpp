// A whole run: the component read from a form definition the way the mascot
// window holds it, the icon added while the form loads, a right press opening
// the form's menu, and the icon gone when the program ends.
#include "TrayFixture.h"

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TTrayForm : public vcl::TForm {
public:
    using TForm::TForm;
    TTaskTray* TaskTray1 = nullptr;
    vcl::TPopupMenu* PopupMenu1 = nullptr;
    std::vector<std::uint32_t> callsAtCreate;  // shell operations seen by OnCreate

protected:
    void ReadDefinition(vcl::TFormReader& reader) override {
        SetCaption("Vennik");
        SetBorderStyle(vcl::bsNone);
        SetFormStyle(vcl::fsStayOnTop);
        SetBounds(192, 99, 120, 128);
        OnCreate = [this](vcl::TObject*) {
            for (const auto& call : sim::Desktop::Current().TrayCalls()) callsAtCreate.push_back(call.operation);
        };
        TaskTray1 = reader.Create<TTaskTray>("TaskTray1");
        // PopupMenu1 comes later in the definition: its reference is a fix-up.
        reader.AddFixUp([this] { TaskTray1->SetPopupMenuR(PopupMenu1); });
        TaskTray1->Icon()->LoadFromIcoBytes(res::ProgramIco().data(), res::ProgramIco().size());
        TaskTray1->SetIconID(1);
        TaskTray1->SetRegistered(true);
        PopupMenu1 = reader.Create<vcl::TPopupMenu>("PopupMenu1");
        auto* close1 = reader.Create<vcl::TMenuItem>("close1");
        close1->SetCaption("Vennik の終了");
        close1->OnClick = [this](vcl::TObject*) { Close(); };
        PopupMenu1->Items()->Add(close1);
    }
};

TEST_F(TrayTest, TheIconComesWithTheFormAndGoesWhenTheProgramEnds) {
    // The quit command is chosen from the tray menu.
    desktop.SetMenuHandler([](const std::vector<sim::MenuItem>& items, plat::Point, plat::Hwnd) {
        return sim::MenuChoice{items.at(0).id, 100};
    });
    desktop.After(500, [this] { desktop.PressTrayIcon(1, plat::kWmRButtonDown); });
    desktop.StopAt(desktop.Now() + 5000);

    std::vector<std::uint32_t> callsAtCreate;
    std::vector<std::uint32_t> shellWhileRunning;
    TTrayForm* Form1 = nullptr;
    const int exitCode = vcl::RunProgram([&] {
        vcl::Application->Initialize();
        vcl::Application->SetTitle("Vennik");
        vcl::Application->CreateForm(Form1);
        callsAtCreate = Form1->callsAtCreate;
        EXPECT_EQ(Form1->TaskTray1->PopupMenuR(), Form1->PopupMenu1);
        ASSERT_NE(TaskTray::NotifyWindow(), nullptr);
        EXPECT_EQ(TaskTray::NotifyWindow()->Owner(), Form1);
        EXPECT_EQ(plat::GetParent(TaskTray::NotifyWindow()->Handle()), Form1->Handle());
        shellWhileRunning = ShellIds();
        vcl::Application->Run();
    });

    EXPECT_EQ(exitCode, 0);
    // Added while the form loads, modified once more after loading.
    EXPECT_THAT(callsAtCreate, ElementsAre(plat::kNimAdd, plat::kNimModify));
    EXPECT_THAT(shellWhileRunning, ElementsAre(1u));
    ASSERT_EQ(desktop.MenusShown().size(), 1u);
    EXPECT_EQ(desktop.MenusShown()[0].items.at(0).captionUtf8, "Vennik の終了");
    // The end of the run: the forms went with their components.
    EXPECT_EQ(desktop.TrayCalls().back().operation, plat::kNimDelete);
    EXPECT_EQ(desktop.TrayCalls().back().record.uID, 1u);
    EXPECT_THAT(desktop.TrayIcons(), IsEmpty());
    EXPECT_EQ(TaskTray::TrayIconList().Count(), 0);
    EXPECT_EQ(TaskTray::NotifyWindow(), nullptr);
}

TEST_F(TrayTest, ARefusedAddStopsTheFormFromLoading) {
    desktop.RefuseTrayIcons(1);
    TTrayForm* Form1 = nullptr;
    try {
        vcl::Application->CreateForm(Form1);
        FAIL() << "the form loaded without its icon";
    } catch (const vcl::EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "タスクトレイに登録できません");
    }
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(TaskTray::TrayIconList().Count(), 0);
    EXPECT_THAT(desktop.TrayIcons(), IsEmpty());
}

}  // namespace
