// OpenFiles.h: "設定ファイルを開く" and "応答の記録を開く": a file of Vennik's
// opened for the user by the shell, made first when there is none.
//
// The shell opens a file with the program associated with its kind; where
// there is none (Wine associates nothing with .log), Notepad opens it. Only
// paths Vennik makes itself, from the user's known folders and its own exe,
// are handed over, never a command line.
#pragma once

#include <string>
#include <string_view>

// The text of a new settings file: the release's sample with every key
// commented out, so that it holds the built-in values as comments; CR LF.
std::string SampleSettingsText();

// Opens the settings file in use; where there is none, writes
// %APPDATA%\Vennik\Vennik.ini from the sample first. Throws vcl::Exception
// with the text for the error box when it cannot.
void OpenSettingsFile();

// Opens the record of answers in the folder; with no record yet, makes it
// with its header first. Throws as OpenSettingsFile does.
void OpenAnswerRecord(const std::string& folder);

// The shell's open, and Notepad where no program is associated with the
// file's kind. Throws as OpenSettingsFile does.
void OpenInEditor(const std::string& path);
