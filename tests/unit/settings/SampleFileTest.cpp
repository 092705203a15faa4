// The sample file of the release holds the built-in values and reads without
// a problem: a user who copies it unchanged changes nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/settings/WatchSettings.h"

namespace {

// Binary mode hands over the bytes just as they lie on the disk, so the mark and the line ends
// reach the decoder unchanged. A file that cannot be opened gives an empty string, not an error.
std::string Sample() {
    std::ifstream in(VENNIK_SAMPLE_PATH, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(SampleFile, HoldsTheBuiltInValuesAndNoMistake) {
    const std::string bytes = Sample();
    ASSERT_FALSE(bytes.empty()) << VENNIK_SAMPLE_PATH;
    const DecodedText text = DecodeSettingsText(bytes, nullptr);
    EXPECT_EQ(text.encoding, TextEncoding::kUtf8WithMark);
    const ParsedSettings parsed = ParseSettings(text);
    std::vector<SettingsProblem> problems = parsed.problems;
    EXPECT_EQ(ApplySettings(parsed, SystemCodePage(), &problems), BuiltInWatchSettings());
    EXPECT_TRUE(problems.empty()) << problems.front().line << ": " << problems.front().what;
    EXPECT_TRUE(parsed.words && parsed.buttonClasses) << "the two lists with values are written out";
    EXPECT_EQ(parsed.taskDialogs, false) << "the switch is written out, off";
    EXPECT_EQ(parsed.accessible, false) << "the switch is written out, off";
    EXPECT_EQ(parsed.recordAnswers, true) << "the record's switches are written out, on";
    EXPECT_EQ(parsed.recordTitles, true);
}

TEST(SampleFile, ExplainsEveryKey) {
    const std::string bytes = Sample();
    for (const char* key : {"; Words:", "; ButtonClasses:", "; IgnoreTitles:", "; IgnorePrograms:", "; TaskDialogs:",
                            "; Accessible:", "; Answers:", "; Titles:"}) {
        EXPECT_NE(bytes.find(key), std::string::npos) << key;
    }
    // The example of a prefix entry, for WinForms programs, reads as one.
    const std::string example = "; ButtonClasses = TButton, Button, WindowsForms10.BUTTON.*";
    const std::size_t at = bytes.find(example);
    ASSERT_NE(at, std::string::npos);
    const ParsedSettings parsed = ParseSettings(DecodeSettingsText("[Watch]\n" + example.substr(2) + "\n", nullptr));
    std::vector<SettingsProblem> problems;
    const WatchSettings settings = ApplySettings(parsed, SystemCodePage(), &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(settings.buttonClasses, (std::vector<std::string>{"TButton", "Button"}));
    EXPECT_EQ(settings.buttonClassPrefixes, std::vector<std::string>{"WindowsForms10.BUTTON."});
}

}  // namespace
