// The bytes of a settings file as lines of UTF-8: the encoding told by its
// mark or its bytes, line ends of every kind, bytes that are no text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings/SettingsText.h"

namespace {

// A stand-in for code page 932 that knows three things: ASCII, the two bytes
// of 続 (0x91 0xB1), and that a lone 0x82 is half a character.
bool FakeAnsi(std::string_view ansi, std::string* utf8) {
    // Whatever the caller's string held is replaced. When the function returns false, the part
    // converted so far is still in it, so the caller must not use it. For 0x91 0xB1 0x82 that part
    // is 続, yet the row with the lone lead byte expects an empty text.
    utf8->clear();
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        const auto b = static_cast<unsigned char>(ansi[i]);
        if (b < 0x80) {
            *utf8 += static_cast<char>(b);
        } else if (b == 0x91 && i + 1 < ansi.size() && static_cast<unsigned char>(ansi[i + 1]) == 0xB1) {
            *utf8 += "続";
            // Steps over the second byte of the pair, which would otherwise be read as a character
            // of its own and refused.
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

// Writes each unit with its low byte first: 続, U+7D9A, becomes 0x9A 0x7D. An ASCII letter gets a
// zero as its second byte, which the string keeps because the bytes are added one by one.
std::string Utf16Le(std::u16string_view text, bool mark = true) {
    std::string out = mark ? "\xFF\xFE" : "";
    for (char16_t u : text) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

// The expected form of a line without its number. The flag is off by default, so a good line can
// be written as its text alone.
struct Line {
    std::string utf8;
    bool undecodable = false;
    friend bool operator==(const Line&, const Line&) = default;
    friend void PrintTo(const Line& l, std::ostream* os) { *os << (l.undecodable ? "<undecodable>" : "\"" + l.utf8 + "\""); }
};

struct Case {
    const char* name;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
    // A std::string, as UTF-16 bytes contain zeros and a plain C string would end at the first
    // one.
    std::string bytes;
    TextEncoding encoding;
    std::vector<Line> lines;
};

// A line end closes a line and does not open another, so "a\n" is one line. With the mark, a
// broken line is flagged alone and the file stays UTF-8; without it, bytes that are no UTF-8 make
// the whole file ANSI. In the last row the bytes are a 0 CR 0 LF 0 b 0: CR and LF are parted by a
// zero and count as two ends, which gives three lines, each with a zero in it. Literals are split
// after some escapes because a following "a" would be read as another hex digit.
const Case kCases[] = {
    {"empty file", "", TextEncoding::kUtf8, {}},
    {"ASCII with LF", "[Watch]\nWords = OK\n", TextEncoding::kUtf8, {{"[Watch]"}, {"Words = OK"}}},
    {"CRLF", "[Watch]\r\nWords = OK\r\n", TextEncoding::kUtf8, {{"[Watch]"}, {"Words = OK"}}},
    {"lone CR and a last line without an end", "a\rb\r\nc", TextEncoding::kUtf8, {{"a"}, {"b"}, {"c"}}},
    {"blank lines keep their numbers", "a\n\n\r\nb", TextEncoding::kUtf8, {{"a"}, {""}, {""}, {"b"}}},
    {"UTF-8 without a mark", "Words = 続行\n", TextEncoding::kUtf8, {{"Words = 続行"}}},
    {"UTF-8 with a mark", "\xEF\xBB\xBFWords = 続行\r\n", TextEncoding::kUtf8WithMark, {{"Words = 続行"}}},
    {"UTF-8 mark, a broken line among good ones", "\xEF\xBB\xBF" "a\r\nb\xE7\xB6\r\nc",
     TextEncoding::kUtf8WithMark, {{"a"}, {"", true}, {"c"}}},
    {"UTF-8 mark, an overlong form", "\xEF\xBB\xBF" "\xC0\xAF", TextEncoding::kUtf8WithMark, {{"", true}}},
    {"UTF-8 mark, an encoded surrogate", "\xEF\xBB\xBF" "\xED\xA0\x80", TextEncoding::kUtf8WithMark, {{"", true}}},
    {"UTF-16LE with a mark", Utf16Le(u"[Watch]\r\nWords = 続行, OK\r\n"), TextEncoding::kUtf16Le,
     {{"[Watch]"}, {"Words = 続行, OK"}}},
    {"UTF-16LE, a pair of surrogates", Utf16Le(u"a\U0001F600"), TextEncoding::kUtf16Le, {{"a\xF0\x9F\x98\x80"}}},
    {"UTF-16LE, half a pair", Utf16Le(u"a\r\n\xD83D" u"b\r\nc"), TextEncoding::kUtf16Le, {{"a"}, {"", true}, {"c"}}},
    {"UTF-16LE, an odd byte at the end", Utf16Le(u"a\r\nb") + "x", TextEncoding::kUtf16Le, {{"a"}, {"", true}}},
    {"ANSI: bytes that are no UTF-8", "Words = \x91\xB1\r\nOK\r\n", TextEncoding::kAnsi, {{"Words = 続"}, {"OK"}}},
    {"ANSI: a lead byte without its trail", "a\r\n\x91\xB1\x82\r\nb", TextEncoding::kAnsi, {{"a"}, {"", true}, {"b"}}},
    // Without its mark UTF-16 is taken for 8-bit text, whose lines hold no zero bytes.
    {"UTF-16LE without a mark", Utf16Le(u"a\r\nb", false), TextEncoding::kUtf8, {{"", true}, {"", true}, {"", true}}},
};

class SettingsTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(SettingsTextTest, DecodesLines) {
    const Case& c = GetParam();
    const DecodedText text = DecodeSettingsText(c.bytes, &FakeAnsi);
    EXPECT_EQ(text.encoding, c.encoding);
    std::vector<Line> lines;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        // Numbers must run from 1 without gaps, undecodable lines included, or a later problem
        // would point the user to the wrong line.
        EXPECT_EQ(text.lines[i].number, static_cast<int>(i + 1));
        lines.push_back({text.lines[i].utf8, text.lines[i].undecodable});
    }
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsTextTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// The bad rows are forms a loose decoder would let through: 0xC1 0x81 would come out as the letter
// A, 0xF4 0x90 0x80 0x80 as U+110000 and 0xED 0xB0 0x80 as U+DC00. The empty text is well formed,
// which agrees with an empty file being told as UTF-8.
TEST(WellFormedUtf8, AcceptsWhatUtf8IsAndNothingElse) {
    const struct {
        std::string text;
        bool ok;
    } rows[] = {
        {"", true}, {"OK", true}, {"はい", true}, {"\xF0\x9F\x98\x80", true},
        {"\x82\xCD\x82\xA2", false},  // はい in code page 932
        {"\xE3\x81", false},          // cut short
        {"\xC1\x81", false},          // overlong
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xED\xB0\x80", false},      // a surrogate
        {"\x80", false},              // a trail byte alone
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(IsWellFormedUtf8(row.text), row.ok);
    }
}

}  // namespace
