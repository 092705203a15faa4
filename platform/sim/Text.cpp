// Text.cpp: the ANSI code page of the simulated system, 932 (Shift-JIS as
// Windows has it), through glibc's iconv.
#include "platform/Platform.h"
#include "platform/sim/State.h"

#include <iconv.h>

#include <cctype>
#include <cerrno>

namespace sim {
namespace {

// Converts all of `in`; false at the first character the target cannot hold or
// the first malformed input.
bool Convert(const char* to, const char* from, std::string_view in, std::string* out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw Error(std::string("iconv cannot convert ") + from + " to " + to);
    std::string result;
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char buffer[256];
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        result.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    if (ok) *out = std::move(result);
    return ok;
}

// Length of the UTF-8 sequence starting with `lead`; 1 for a stray byte.
std::size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::string ToAnsiLossy(std::string_view utf8) {
    std::string out;
    if (Convert("CP932", "UTF-8", utf8, &out)) return out;
    out.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t n = std::min(Utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        std::string one;
        out += Convert("CP932", "UTF-8", utf8.substr(i, n), &one) ? one : "?";
        i += n;
    }
    return out;
}

std::string Upper(std::string_view ascii) {
    std::string out(ascii);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace sim

namespace plat {

bool IsDBCSLeadByte(std::uint8_t byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace plat

namespace {

// Code page 932 holds full-width Latin, Greek and Cyrillic letters as double-byte
// characters; Windows upper-cases them through Unicode, so the sim does too.
char32_t UpperCodePoint(char32_t c) {
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;  // full-width a-z
    if (c == 0x03C2) return 0x03A3;                    // final sigma
    if (c >= 0x03B1 && c <= 0x03C9) return c - 0x20;  // Greek
    if (c >= 0x0430 && c <= 0x044F) return c - 0x20;  // Cyrillic
    if (c == 0x0451) return 0x0401;                    // yo
    return c;
}

void UpperDoubleByte(char* pair) {
    std::string utf32;
    if (!sim::Convert("UTF-32LE", "CP932", std::string_view(pair, 2), &utf32) || utf32.size() != 4) return;
    char32_t c = static_cast<char32_t>(static_cast<std::uint8_t>(utf32[0]) | (static_cast<std::uint8_t>(utf32[1]) << 8) |
                                       (static_cast<std::uint8_t>(utf32[2]) << 16));
    char32_t upper = UpperCodePoint(c);
    if (upper == c) return;
    std::string in(4, '\0');
    for (int k = 0; k < 4; ++k) in[static_cast<std::size_t>(k)] = static_cast<char>((upper >> (8 * k)) & 0xFF);
    std::string out;
    if (sim::Convert("CP932", "UTF-32LE", in, &out) && out.size() == 2) {
        pair[0] = out[0];
        pair[1] = out[1];
    }
}

}  // namespace

namespace plat {

std::uint32_t CharUpperBuffA(char* text, std::uint32_t length) {
    if (text == nullptr) return 0;
    for (std::uint32_t i = 0; i < length; ++i) {
        auto byte = static_cast<std::uint8_t>(text[i]);
        if (IsDBCSLeadByte(byte) && i + 1 < length) {
            UpperDoubleByte(text + i);  // the trail byte alone is never a letter
            ++i;
        } else if (byte >= 'a' && byte <= 'z') {
            text[i] = static_cast<char>(byte - 'a' + 'A');
        }
    }
    return length;
}

bool Utf8ToAnsi(std::string_view utf8, std::string* ansiOut) {
    std::string out;
    if (!sim::Convert("CP932", "UTF-8", utf8, &out)) return false;
    if (ansiOut) *ansiOut = std::move(out);
    return true;
}

bool AnsiToUtf8Exact(std::string_view ansi, std::string* utf8Out) {
    utf8Out->clear();
    std::string out;
    if (!sim::Convert("UTF-8", "CP932", ansi, &out)) return false;
    *utf8Out = std::move(out);
    return true;
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    if (sim::Convert("UTF-8", "CP932", ansi, &out)) return out;
    // Bytes that are no character of the code page read as "?" (Windows uses its default character).
    out.clear();
    for (std::size_t i = 0; i < ansi.size();) {
        std::size_t n = IsDBCSLeadByte(static_cast<std::uint8_t>(ansi[i])) && i + 1 < ansi.size() ? 2 : 1;
        std::string one;
        out += sim::Convert("UTF-8", "CP932", ansi.substr(i, n), &one) ? one : "?";
        i += n;
    }
    return out;
}

}  // namespace plat
