// The standard error box: its text rule, caption and icon, and the handlers
// whose failures reach it.
#include "VclFixture.h"

#include <stdexcept>

namespace {

// Checks which text, caption and icon reach the error box by reading the message boxes the desktop
// recorded. The text rule is tried on its own through ErrorBoxText; the other tests throw, and
// either HandleException or RunProgram turns the exception into a box.
struct DotCase {
    const char* message;
    const char* shown;
};

TEST(ErrorBoxText, AddsAFullStopOnlyAfterCharactersAboveIt) {
    const DotCase cases[] = {
        {"abc", "abc."},
        {"abc.", "abc."},
        {"x!", "x!"},
        {"a-", "a-"},         // '-' is below '.'
        {"a/", "a/."},        // '/' is just above it
        {"CombineRgnに失敗しました", "CombineRgnに失敗しました."},
        {"é", "é."},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The limit is '.' (0x2E): '!' (0x21) gets no stop, '/' (0x2F) gets one. "é" ends in the
        // UTF-8 byte 0xA9, which is negative as a signed char, so comparing plain bytes could lose
        // its stop.
        EXPECT_EQ(vcl::TApplication::ErrorBoxText(c.message), c.shown);
    }
}

class ErrorBoxTest : public VclTest {};

TEST_F(ErrorBoxTest, ShowsTextWithTitleAsCaptionAndStopIcon) {
    vcl::Application->SetTitle("Vennik");
    try {
        throw vcl::Exception("タスクトレイに登録できません");
    } catch (const std::exception&) {
        // Gets no exception as an argument, so it has to be called while the catch block is still
        // active.
        vcl::Application->HandleException(nullptr);
    }
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
    const auto& box = desktop.MessageBoxes()[0];
    EXPECT_EQ(box.textUtf8, "タスクトレイに登録できません.");
    EXPECT_EQ(box.captionUtf8, "Vennik");
    EXPECT_EQ(box.flags, plat::kMbOk | plat::kMbIconStop);
}

TEST_F(ErrorBoxTest, StandardExceptionsShowTheirWhat) {
    try {
        throw std::runtime_error("bad thing");
    } catch (const std::exception&) {
        vcl::Application->HandleException(nullptr);
    }
    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"bad thing."});
}

TEST_F(ErrorBoxTest, RunProgramReportsAnEscapedExceptionAndFails) {
    vcl::Application->SetTitle("Vennik");
    const int code = vcl::RunProgram([] {
        // Makes sure there is an application window to lose; otherwise the empty window list at
        // the end would prove little.
        vcl::Application->Handle();
        throw vcl::EInvalidOperation("アイコンが指定されていません");
    });
    EXPECT_NE(code, 0);
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(desktop.MessageBoxes()[0].textUtf8, "アイコンが指定されていません.");
    // The title set above does not reach this box, unlike the one HandleException shows.
    EXPECT_EQ(desktop.MessageBoxes()[0].captionUtf8, "Application Error");
    EXPECT_EQ(desktop.MessageBoxes()[0].flags & plat::kMbIconStop, plat::kMbIconStop);
    // The application went with the failure: its window is gone.
    EXPECT_TRUE(desktop.OurWindows().empty());
}

TEST_F(ErrorBoxTest, RunProgramReturnsZeroWhenNothingEscapes) {
    EXPECT_EQ(vcl::RunProgram([] {}), 0);
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

}  // namespace
