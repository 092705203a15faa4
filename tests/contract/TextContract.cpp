// Text of the ANSI code page: lead bytes, upper-casing, exact conversion.
#include <string>

#include "tests/contract/ContractFixture.h"

namespace contract {
namespace {

using namespace plat;

// Pins how text in the system's ANSI code page is classified, upper-cased and converted to and
// from UTF-8. The tests with double-byte text hold only for code page 932 and skip under any
// other; plain ASCII upper-casing is checked everywhere. Conversion must be exact or fail, and
// whatever converts must come back unchanged.
TEST(TextContract, LeadBytesOfCodePage932) {
    SKIP_UNLESS_CODE_PAGE_932();
    // The bytes sit on both sides of each border: lead bytes run from 0x81 to 0x9F and from 0xE0
    // to 0xFC, with the half-width katakana between them.
    const struct {
        std::uint8_t byte;
        bool lead;
    } cases[] = {{0x41, false}, {0x7F, false}, {0x80, false}, {0x81, true}, {0x82, true}, {0x9F, true},
                 {0xA0, false}, {0xB1, false} /* half-width katakana */, {0xDF, false}, {0xE0, true},
                 {0xFC, true},  {0xFD, false}};
    for (const auto& c : cases) EXPECT_EQ(IsDBCSLeadByte(c.byte), c.lead) << std::hex << int{c.byte};
}

TEST(TextContract, CharUpperBuffUpperCasesAsciiInPlace) {
    char text[] = "ok, yes. Ok!";
    EXPECT_EQ(CharUpperBuffA(text, 12), 12u);
    EXPECT_STREQ(text, "OK, YES. OK!");
    char part[] = "okok";
    // Two of the four letters are passed, so the rest must keep their case.
    EXPECT_EQ(CharUpperBuffA(part, 2), 2u);
    EXPECT_STREQ(part, "OKok") << "only the given length";
}

TEST(TextContract, CharUpperBuffLeavesTrailBytesAlone) {
    SKIP_UNLESS_CODE_PAGE_932();
    // Many trail bytes have the value of an ASCII letter. Upper-casing byte by byte would turn 83
    // 61 into 83 41, which is another character.
    const struct {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"trail byte 'a'", Bytes({0x83, 0x61}), Bytes({0x83, 0x61})},        // ヂ
        {"trail bytes 'p' and 'z'", Bytes({0x83, 0x70, 0x83, 0x7A}), Bytes({0x83, 0x70, 0x83, 0x7A})},  // パホ
        {"a button caption", Bytes({0x82, 0xCD, 0x82, 0xA2, '(', '&', 'y', ')'}),
         Bytes({0x82, 0xCD, 0x82, 0xA2, '(', '&', 'Y', ')'})},  // はい(&y)
        {"half-width katakana", Bytes({0xB1, 'o', 'k'}), Bytes({0xB1, 'O', 'K'})},
        // The code page's own letters are upper-cased too, through their Unicode forms.
        {"full-width letters", Bytes({0x82, 0x8F, 0x82, 0x8B}), Bytes({0x82, 0x6E, 0x82, 0x6A})},  // ｏｋ -> ＯＫ
        {"Greek", Bytes({0x83, 0xBF}), Bytes({0x83, 0x9F})},  // α -> Α
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string s = c.in;
        // The answer counts bytes, not characters: the two full-width letters give 4.
        EXPECT_EQ(CharUpperBuffA(s.data(), static_cast<std::uint32_t>(s.size())), s.size());
        EXPECT_EQ(s, c.out);
    }
}

TEST(TextContract, Utf8ToAnsiIsExact) {
    SKIP_UNLESS_CODE_PAGE_932();
    const struct {
        const char* name;
        std::string utf8;
        bool ok;
        std::string ansi;
    } cases[] = {
        {"ASCII", "OK", true, "OK"},
        {"empty", "", true, ""},
        {"hiragana", "はい", true, Bytes({0x82, 0xCD, 0x82, 0xA2})},
        {"circled digit", "①", true, Bytes({0x87, 0x40})},
        {"half-width katakana", "ｱ", true, Bytes({0xB1})},
        // No best fit: "e" for "é" would make a pattern match what it should not.
        {"accented letter", "é", false, ""},
        {"euro sign", "€", false, ""},
        {"emoji", "\xF0\x9F\x98\x80", false, ""},
        {"mixed, one not representable", "OKé", false, ""},
        {"invalid UTF-8", "\xFF" "OK", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand, so the empty input shows that a success replaces old content instead
        // of leaving it.
        std::string out = "stale";
        EXPECT_EQ(Utf8ToAnsi(c.utf8, &out), c.ok);
        // After a failure the content of the output is left open, so the last column of those rows
        // is not compared.
        if (c.ok) {
            EXPECT_EQ(out, c.ansi);
        }
    }
}

TEST(TextContract, AnsiToUtf8RoundTrips) {
    SKIP_UNLESS_CODE_PAGE_932();
    // Only text that code page 932 can hold is listed, as the first conversion has to succeed.
    for (const char* s : {"", "OK", "はい(&Y)", "Vennik の終了", "ｱｲｳ"}) {
        std::string ansi;
        ASSERT_TRUE(Utf8ToAnsi(s, &ansi)) << s;
        EXPECT_EQ(AnsiToUtf8(ansi), s);
    }
}

}  // namespace
}  // namespace contract
