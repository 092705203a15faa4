// TrayFixture.h: a fresh simulated desktop and application per test, a form to
// own the tray components and the program's icon to give them. At the end every
// handle is gone and the unit's list is empty again.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "components/TaskTray.h"
#include "platform/sim/Desktop.h"
#include "platform/vcl/Vcl.h"
#include "resources/Resources.h"
#include "tests/support/ClassLibraryTest.h"

// One call to the shell, as much of it as the tests compare.
struct ShellCall {
    std::uint32_t operation = 0;
    std::uint32_t uid = 0;
    friend bool operator==(const ShellCall&, const ShellCall&) = default;
};
inline void PrintTo(const ShellCall& c, std::ostream* os) {
    static const char* const names[] = {"add", "modify", "delete"};
    *os << (c.operation < 3 ? names[c.operation] : "?") << " " << c.uid;
}
inline constexpr ShellCall Add(std::uint32_t uid) { return {plat::kNimAdd, uid}; }
inline constexpr ShellCall Modify(std::uint32_t uid) { return {plat::kNimModify, uid}; }
inline constexpr ShellCall Delete(std::uint32_t uid) { return {plat::kNimDelete, uid}; }

class TrayTest : public ClassLibraryTest {
protected:
    void SetUp() override {
        ClassLibraryTest::SetUp();
        form = new vcl::TForm(vcl::Application.Get());
        form->SetName("Form1");
        programIcon = std::make_unique<vcl::TIcon>();
        programIcon->LoadFromIcoBytes(res::ProgramIco().data(), res::ProgramIco().size());
    }
    void TearDown() override {
        programIcon.reset();
        vcl::ResetApplication();
        EXPECT_EQ(TaskTray::TrayIconList().Count(), 0) << "a destroyed component left its entry";
        EXPECT_EQ(TaskTray::NotifyWindow(), nullptr) << "the callback window outlived its owner";
        EXPECT_TRUE(desktop.TrayIcons().empty()) << "an icon stayed in the notification area";
        ClassLibraryTest::TearDown();
    }

    // A component of the form that holds the program's icon, unregistered.
    TTaskTray* NewTray(vcl::TComponent* owner = nullptr) {
        auto* tray = new TTaskTray(owner != nullptr ? owner : form);
        tray->SetIcon(programIcon.get());
        return tray;
    }
    // A component whose icon the shell holds.
    TTaskTray* ShownTray(vcl::TComponent* owner = nullptr) {
        TTaskTray* tray = NewTray(owner);
        tray->SetRegistered(true);
        return tray;
    }

    // The shell calls made since the mark.
    std::size_t Mark() const { return desktop.TrayCalls().size(); }
    std::vector<ShellCall> CallsSince(std::size_t mark) const {
        std::vector<ShellCall> out;
        const auto& calls = desktop.TrayCalls();
        for (std::size_t i = mark; i < calls.size(); ++i) out.push_back({calls[i].operation, calls[i].record.uID});
        return out;
    }
    const plat::NotifyIconRecord& LastRecord() const { return desktop.TrayCalls().back().record; }

    std::vector<std::string> ListEntries() const {
        std::vector<std::string> out;
        const auto& list = TaskTray::TrayIconList();
        for (int i = 0; i < list.Count(); ++i) out.push_back(list.Strings(i));
        return out;
    }
    std::vector<std::uint32_t> ShellIds() const {
        std::vector<std::uint32_t> out;
        for (const auto& icon : desktop.TrayIcons()) out.push_back(icon.uid);
        return out;
    }

    // Another program's window, made the foreground window.
    plat::Hwnd ForegroundEditor() {
        sim::WindowSpec spec;
        spec.className = "Edit";
        spec.captionUtf8 = "editor";
        const plat::Hwnd editor = desktop.CreateWindowFor(desktop.AddProgram("editor"), spec);
        EXPECT_TRUE(desktop.BringToFront(editor));
        return editor;
    }

    vcl::TForm* form = nullptr;
    std::unique_ptr<vcl::TIcon> programIcon;
};
