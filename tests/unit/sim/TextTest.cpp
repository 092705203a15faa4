// Code page 932: lead bytes, upper-casing that leaves trail bytes alone, exact conversion.
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <string>

using namespace plat;

namespace {

TEST(Cp932, LeadBytesAreTheTwoShiftJisRanges) {
    // Each edge of the two ranges, from both sides, and bytes Shift-JIS text is made of.
    struct Row {
        std::uint8_t byte;
        bool lead;
    };
    const Row rows[] = {
        {0x00, false}, {0x41, false}, {0x7F, false},  // ASCII
        {0x80, false}, {0x81, true},                   // below and at the first range
        {0x82, true},                                  // hiragana (は is 82 CD)
        {0x83, true},                                  // katakana
        {0x9F, true},  {0xA0, false},                  // the end of the first range
        {0xA1, false}, {0xB1, false}, {0xDF, false},   // half-width katakana: single bytes
        {0xE0, true},  {0xEA, true},  {0xFC, true},    // the second range
        {0xFD, false}, {0xFF, false},                  // beyond it
    };
    for (const Row& row : rows) {
        EXPECT_EQ(IsDBCSLeadByte(row.byte), row.lead) << "byte 0x" << std::hex << int(row.byte);
    }
}

struct UpperCase {
    const char* name;
    std::string in;
    std::string out;
};

class CharUpper : public ::testing::TestWithParam<UpperCase> {};

TEST_P(CharUpper, UpperCasesSingleByteLettersOnly) {
    std::string text = GetParam().in;
    EXPECT_EQ(CharUpperBuffA(text.data(), static_cast<std::uint32_t>(text.size())), text.size());
    EXPECT_EQ(text, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CharUpper,
    ::testing::Values(UpperCase{"Ascii", "ok Yes!", "OK YES!"},
                      // "ｱ" (0xB1) is a single-byte katakana: no case, no trail byte.
                      UpperCase{"HalfWidthKana", "\xB1ok", "\xB1OK"},
                      // 0x82 0x61 is "Ａ"; its trail byte looks like "a" and must stay.
                      UpperCase{"TrailByteLooksLikeALetter", "\x82\x61" "a\x82\x61", "\x82\x61" "A\x82\x61"},
                      // "ボ" (0x83 0x7B) and "はい" then ascii.
                      UpperCase{"Mixed", "\x83\x7B\x82\xCD\x82\xA2ok", "\x83\x7B\x82\xCD\x82\xA2OK"},
                      UpperCase{"LoneLeadByteAtTheEnd", "a\x82", "A\x82"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp932, ConversionIsExactOrFails) {
    std::string ansi;
    ASSERT_TRUE(Utf8ToAnsi("はい", &ansi));
    EXPECT_EQ(ansi, "\x82\xCD\x82\xA2");
    ASSERT_TRUE(Utf8ToAnsi("ｱOK", &ansi));
    EXPECT_EQ(ansi, "\xB1OK");
    ansi = "unchanged";
    EXPECT_FALSE(Utf8ToAnsi("한국", &ansi));  // no best-fit, no default character
    EXPECT_FALSE(Utf8ToAnsi("ok€", &ansi));
    EXPECT_EQ(ansi, "unchanged");
    EXPECT_TRUE(Utf8ToAnsi("", &ansi));
    EXPECT_EQ(ansi, "");
    EXPECT_EQ(AnsiToUtf8("\x82\xCD\x82\xA2(&Y)"), "はい(&Y)");
    EXPECT_EQ(AnsiToUtf8("a\x82"), "a?");  // a cut lead byte is no character
}

}  // namespace
