// SettingsText.h: the bytes of a settings file as lines of UTF-8 text.
//
// Windows users write the file in Notepad, which saves UTF-8 with or without a
// byte-order mark, UTF-16LE with one, or the system's ANSI code page. The
// encoding is told by the mark; a file without one is UTF-8 when all of it is
// well-formed UTF-8 (ASCII included), and otherwise ANSI text. Text in code
// page 932 that happens to be well-formed UTF-8 is rare enough in real
// Japanese to take that risk; the mark settles it for anyone who needs to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class TextEncoding { kUtf8WithMark, kUtf8, kUtf16Le, kAnsi };

// Converts ANSI text of the system's code page to UTF-8; false when a byte
// sequence is no character of the code page.
using AnsiDecoder = bool (*)(std::string_view ansi, std::string* utf8);

struct TextLine {
    int number = 0;            // 1-based
    std::string utf8;          // without the line end
    bool undecodable = false;  // bytes that are no text in the file's encoding; utf8 is empty then
};

struct DecodedText {
    TextEncoding encoding = TextEncoding::kUtf8;
    std::vector<TextLine> lines;
};

// Splits at LF, CRLF or a lone CR (as Notepad shows them) and decodes each line.
DecodedText DecodeSettingsText(std::string_view bytes, AnsiDecoder ansi);

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsWellFormedUtf8(std::string_view text);
