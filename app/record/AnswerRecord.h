// AnswerRecord.h: the record of answers, one line for each press Vennik made.
//
// The record is Vennik.log in the record's folder (RecordFolder): UTF-8 with a
// byte-order mark and a header line when it is made, then one line for each
// press, its columns separated by tabs:
//
//   2026-12-16T20:10:21+09:00  setup.exe  確認  はい(&Y)  Button  pressed
//
// the local time and its offset from UTC, the program's file name, the
// window's title, the button's caption and class, and what came of it (Outcome).
// A tab, CR, LF or backslash in a text is written \t, \r, \n or \\, so that a
// line is always one press. Once the record has reached kRotateAt bytes it
// becomes Vennik.old.log (replacing the one before) and a new record begins.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Platform.h"

// What came of a button found, as far as Vennik can tell.
enum class Outcome {
    kPressed,   // the press was sent and the button's dialog closed within the linger
    kStayed,    // the press was sent, and the dialog was still shown after the linger
    kGone,      // the button was no longer there when the press was sent
    kRefused,   // the system refused our messages to it (a program with more rights)
    kElevated,  // not pressed: the window's program runs with more rights than Vennik
};
// The word of the record's last column.
std::string_view OutcomeWord(Outcome outcome);

// One press, its texts as the search read them from the other program (ANSI
// bytes of the system's code page).
struct Answer {
    plat::LocalTime time;
    std::string programUtf8;  // the program's file name; empty when it could not be asked
    std::string titleAnsi;
    std::string captionAnsi;
    std::string captionUtf8;  // set instead for an accessible element, whose name comes exact
    std::string classAnsi;
    Outcome outcome = Outcome::kPressed;
};

inline constexpr std::string_view kRecordFileName = "Vennik.log";
inline constexpr std::string_view kOldRecordFileName = "Vennik.old.log";
inline constexpr std::uint64_t kRotateAt = 1u << 20;

// What a new record begins with: the byte-order mark and the header line.
std::string RecordHeader();
// 2026-12-16T20:10:21+09:00
std::string RecordTime(const plat::LocalTime& time);
// A text with \, tab, CR and LF escaped.
std::string RecordField(std::string_view utf8);
// The line of one press, CR LF at its end; the title column is left empty
// when titles are not to be kept.
std::string RecordLine(const Answer& answer, bool withTitle);

// Where the record is kept: beside Vennik.exe for a portable copy (one whose
// settings file is the one beside it), else %LOCALAPPDATA%\Vennik. Empty when
// the system names no such folder.
std::string RecordFolder(bool portable);

// Makes the folder and a record with its header, unless there is one; false
// when it could not be made.
bool MakeRecord(const std::string& folder);

// Adds the line to the record in the folder: the record is made with its
// header when there is none, and rotated first when it has reached kRotateAt.
// False when the line could not be written, or the record could not be
// rotated (the line is written all the same).
bool AppendToRecord(const std::string& folder, std::string_view line);
