// Reading a form from its definition: the order of creation, properties,
// fix-ups, Loaded and OnCreate; what failures at each step do.
#include "VclFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records each step of creating a form in one log and compares the sequence. CreateForm runs
// ReadDefinition, which makes two parts and queues fix-ups; then the fix-ups, Loaded and OnCreate
// add their own entries. gFail picks the step that throws, which shows whether a failure reaches
// the caller or ends in an error box. The log, the switch and the form variable are globals, so
// SetUp resets them before each test.
std::vector<std::string> gLog;

class Part : public vcl::TComponent {
public:
    explicit Part(vcl::TComponent* owner) : TComponent(owner) {}
    // Name() still works here, because the base part is destroyed only after this body. The entry
    // is the trace a part leaves once its form is gone.
    ~Part() override { gLog.push_back("~" + Name()); }
    void SetValue(int value) {
        value_ = value;
        gLog.push_back(Name() + ".Value" + (InState(vcl::csLoading) ? " loading" : ""));
    }
    void Loaded() override {
        // The peer's name appears only if the fix-up has already run, so this entry also proves
        // the order of the two.
        gLog.push_back(Name() + ".Loaded" + (peer != nullptr ? " peer=" + peer->Name() : ""));
        TComponent::Loaded();
    }
    Part* peer = nullptr;

private:
    int value_ = 0;
};

// WhileReading throws between the making of the two parts; InLoaded throws from a fix-up queued
// last, not from a Loaded method; InOnCreate throws from the event handler, after loading.
enum class Fail { Nothing, WhileReading, InLoaded, InOnCreate };
Fail gFail = Fail::Nothing;

class TPartsForm;
// CreateForm fills this before OnCreate runs; FormCreate checks that by comparing it with its
// sender.
TPartsForm* PartsForm = nullptr;

class TPartsForm : public vcl::TForm {
public:
    using TForm::TForm;
    Part* First = nullptr;
    Part* Second = nullptr;

    void Loaded() override {
        gLog.push_back("Form.Loaded");
        TForm::Loaded();
    }

protected:
    void ReadDefinition(vcl::TFormReader& reader) override {
        SetCaption("Parts");
        OnCreate = vcl::Bind(this, &TPartsForm::FormCreate);
        First = reader.Create<Part>("First");
        First->SetValue(1);
        // First refers to Second, which the definition lists later.
        reader.AddFixUp([this] {
            // Reads Second when it runs, not when it is queued: at that time the pointer is still
            // null.
            gLog.push_back("fix-up");
            First->peer = Second;
        });
        Handle();  // as a component that needs the form's window would
        // At this point First and the form's window exist but Second does not, so a half-built
        // form has to be taken down.
        if (gFail == Fail::WhileReading) throw vcl::EInvalidOperation("read failed");
        Second = reader.Create<Part>("Second");
        Second->SetValue(2);
        if (gFail == Fail::InLoaded) reader.AddFixUp([] { throw vcl::Exception("fix-up failed"); });
    }

private:
    void FormCreate(vcl::TObject* sender) {
        gLog.push_back(std::string("OnCreate") + (PartsForm == sender ? " variable set" : " variable unset") +
                       (InState(vcl::csLoading) ? " loading" : ""));
        if (gFail == Fail::InOnCreate) throw vcl::Exception("CreateRectRgnに失敗しました");
        // Missing from the log when the handler threw, which is how a test sees that it was cut
        // short.
        gLog.push_back("OnCreate end");
    }
};

class FormDefinitionTest : public VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        gLog.clear();
        gFail = Fail::Nothing;
        PartsForm = nullptr;
    }
};

TEST_F(FormDefinitionTest, ComponentsLoadInOrderThenFixUpsThenLoadedThenOnCreate) {
    vcl::Application->CreateForm(PartsForm);
    EXPECT_EQ(gLog, (std::vector<std::string>{"First.Value loading", "Second.Value loading", "fix-up", "Form.Loaded",
                                              "First.Loaded peer=Second", "Second.Loaded", "OnCreate variable set",
                                              "OnCreate end"}));
    ASSERT_NE(PartsForm, nullptr);
    EXPECT_EQ(PartsForm->Owner(), vcl::Application.Get());
    EXPECT_EQ(PartsForm->ComponentCount(), 2);
    EXPECT_FALSE(PartsForm->First->InState(vcl::csLoading));
    EXPECT_EQ(PartsForm->First->Owner(), PartsForm);
}

TEST_F(FormDefinitionTest, TheFirstFormCreatedIsTheMainForm) {
    TPartsForm* second = nullptr;
    vcl::Application->CreateForm(PartsForm);
    vcl::Application->CreateForm(second);
    EXPECT_EQ(vcl::Application->MainForm(), PartsForm);
    EXPECT_NE(second, PartsForm);
}

TEST_F(FormDefinitionTest, AFailureInOnCreateIsShownAndCreationGoesOn) {
    vcl::Application->SetTitle("Vennik");
    gFail = Fail::InOnCreate;
    vcl::Application->CreateForm(PartsForm);
    EXPECT_EQ(gLog.back(), "OnCreate variable set");
    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"CreateRectRgnに失敗しました."});
    // Loading was complete before the handler failed, so the form stays, the variable keeps it and
    // it still becomes the main form.
    ASSERT_NE(PartsForm, nullptr);
    EXPECT_EQ(vcl::Application->MainForm(), PartsForm);
}

TEST_F(FormDefinitionTest, AFailureWhileLoadingGoesToTheCallerAndTheFormIsGone) {
    for (Fail fail : {Fail::WhileReading, Fail::InLoaded}) {
        SCOPED_TRACE(static_cast<int>(fail));
        // Both passes share one log; without this the second would count the first pass's "~First"
        // as well and find 2.
        gLog.clear();
        gFail = fail;
        // The first pass throws EInvalidOperation, which matches here because it derives from
        // Exception.
        EXPECT_THROW(vcl::Application->CreateForm(PartsForm), vcl::Exception);
        EXPECT_EQ(PartsForm, nullptr);
        EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "~First"), 1);
        EXPECT_EQ(std::find(gLog.begin(), gLog.end(), "OnCreate variable set"), gLog.end());
        EXPECT_EQ(vcl::Application->ComponentCount(), 0);
        EXPECT_EQ(vcl::Application->MainForm(), nullptr);
        // The form's window, made while loading, went with it.
        EXPECT_EQ(desktop.OurWindows(), std::vector<plat::Hwnd>{vcl::Application->Handle()});
    }
    // A failure handed to the caller is not shown in a box as well.
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

}  // namespace
