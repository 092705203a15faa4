// SettingsText.cpp: telling the encoding, splitting lines, decoding them.
#include "app/settings/SettingsText.h"

#include <cstdint>

namespace {

// Turns raw bytes into numbered UTF-8 lines. A mark at the front settles the encoding and is
// stripped; without one, a well-formedness check over the whole input picks UTF-8 or ANSI. UTF-16
// is first joined into 16-bit units and split there, while the other encodings are split as bytes.
// Lines are then decoded one by one, so a bad line loses its own text but keeps its number, and
// its neighbours survive.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

// The range of c picks one to four bytes, each trail byte carrying six bits: U+3042 gives E3 81
// 82. Surrogates are not checked here, so the caller must join or refuse them first.
void AppendUtf8(char32_t c, std::string* out) {
    if (c < 0x80) {
        *out += static_cast<char>(c);
    } else if (c < 0x800) {
        *out += static_cast<char>(0xC0 | (c >> 6));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out += static_cast<char>(0xE0 | (c >> 12));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (c >> 18));
        *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Splits at CRLF, LF or a lone CR; a line end at the very end makes no extra
// empty line.
template <class Unit>
std::vector<std::basic_string_view<Unit>> SplitLines(std::basic_string_view<Unit> text) {
    // The views point into the caller's text, which must outlive them. "a\r\n\nb" gives "a", ""
    // and "b": empty lines are kept so that line numbers stay true.
    std::vector<std::basic_string_view<Unit>> lines;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != Unit('\n') && text[i] != Unit('\r')) continue;
        lines.push_back(text.substr(begin, i - begin));
        // Steps over the LF of a CRLF; otherwise the pair would count as two line ends and shift
        // the later numbers.
        if (text[i] == Unit('\r') && i + 1 < text.size() && text[i + 1] == Unit('\n')) ++i;
        begin = i + 1;
    }
    if (begin < text.size()) lines.push_back(text.substr(begin));
    return lines;
}

DecodedText DecodeUtf16Le(std::string_view bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Low byte first: 42 30 becomes 0x3042. Without the casts to unsigned, a byte from 0x80 up
        // could sign-extend and overwrite the other half.
        units += static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                       (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
    }
    DecodedText out;
    out.encoding = TextEncoding::kUtf16Le;
    int number = 0;
    for (std::u16string_view line : SplitLines<char16_t>(units)) {
        TextLine decoded;
        decoded.number = ++number;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char16_t u = line[i];
            // The pair must lie within the line, so a high half right before a line end counts as
            // unpaired.
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < line.size() && line[i + 1] >= 0xDC00 && line[i + 1] <= 0xDFFF) {
                // Each half gives ten bits above 0x10000: D83D DE00 becomes 0x10000 + 0xF400 +
                // 0x200 = 0x1F600.
                AppendUtf8(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (line[i + 1] - 0xDC00), &decoded.utf8);
                ++i;
            } else if (u >= 0xD800 && u <= 0xDFFF) {
                decoded.undecodable = true;  // half of a pair
                break;
            } else {
                AppendUtf8(u, &decoded.utf8);
            }
        }
        if (decoded.utf8.find('\0') != std::string::npos) decoded.undecodable = true;  // no text holds a zero
        if (decoded.undecodable) decoded.utf8.clear();
        out.lines.push_back(std::move(decoded));
    }
    // An odd byte at the end is half a character.
    if (bytes.size() % 2 != 0) {
        if (out.lines.empty() || units.empty() || units.back() == u'\n' || units.back() == u'\r') {
            out.lines.push_back({number + 1, {}, true});
        } else {
            out.lines.back().undecodable = true;
            out.lines.back().utf8.clear();
        }
    }
    return out;
}

}  // namespace

// Rebuilds each character from its bytes and then tests its value. Empty text passes, and so does
// a zero byte, which the decoding loop refuses by itself.
bool IsWellFormedUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t length = 0;
        char32_t c = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, c = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, c = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, c = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // Must come before the trail bytes are read, since a character cut off at the end would
        // lead past the text.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto trail = static_cast<std::uint8_t>(text[i + k]);
            if ((trail & 0xC0) != 0x80) return false;
            c = (c << 6) | (trail & 0x3F);
        }
        // `least` catches overlong forms: E0 80 80 yields 0, below 0x800. ED A0 80 yields the
        // surrogate 0xD800, and F4 90 80 80 yields 0x110000, past the last code point.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

DecodedText DecodeSettingsText(std::string_view bytes, AnsiDecoder ansi) {
    if (bytes.starts_with(kUtf16LeMark)) return DecodeUtf16Le(bytes.substr(kUtf16LeMark.size()));

    DecodedText out;
    if (bytes.starts_with(kUtf8Mark)) {
        out.encoding = TextEncoding::kUtf8WithMark;
        bytes.remove_prefix(kUtf8Mark.size());
    } else {
        // One malformed byte anywhere makes the whole input ANSI, so lines of one file are not
        // read in different encodings.
        out.encoding = IsWellFormedUtf8(bytes) ? TextEncoding::kUtf8 : TextEncoding::kAnsi;
    }
    // In UTF-8 and in the double-byte code pages a CR or LF byte is always a
    // line end, never half of a character, so lines split before decoding.
    int number = 0;
    for (std::string_view line : SplitLines<char>(bytes)) {
        TextLine decoded;
        decoded.number = ++number;
        if (out.encoding == TextEncoding::kAnsi) {
            // The decoder is called for ANSI input alone; a caller whose bytes are plain ASCII may
            // pass null.
            decoded.undecodable = !ansi(line, &decoded.utf8);
        } else if (IsWellFormedUtf8(line)) {
            decoded.utf8 = std::string(line);
        } else {
            // Reached only with a UTF-8 mark: unmarked text was checked whole, and cutting it at
            // CR or LF leaves the pieces well-formed.
            decoded.undecodable = true;
        }
        if (decoded.utf8.find('\0') != std::string::npos) decoded.undecodable = true;  // no text holds a zero
        if (decoded.undecodable) decoded.utf8.clear();
        out.lines.push_back(std::move(decoded));
    }
    return out;
}
