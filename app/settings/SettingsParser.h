// SettingsParser.h: the settings file read as Windows users write INI files.
//
//   ; a comment          # also a comment
//   [Watch]
//   Words = 続行, OK     ; a ; or # after a space or tab starts a comment too
//
// Section and key names are without case. Each key of [Watch] holds a
// comma-separated list, except the switches (TaskDialogs, Accessible, and the keys of
// [Record]), which hold yes or no. What cannot be used is reported with its line and
// left out; the rest of the file applies. This layer knows only text: turning
// the lists into what the search compares (the ANSI code page) is
// WatchSettings' work.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/SettingsText.h"

struct SettingsProblem {
    int line = 0;       // 1-based; 0 for the file as a whole
    std::string what;   // UTF-8, for the user
    friend bool operator==(const SettingsProblem&, const SettingsProblem&) = default;
};

struct SettingsEntry {
    int line = 0;
    std::string utf8;
    friend bool operator==(const SettingsEntry&, const SettingsEntry&) = default;
};

// One list of [Watch] as the file gives it; nullopt when the file does not set
// it (or sets it to nothing usable), so the built-in list stays.
using SettingsList = std::optional<std::vector<SettingsEntry>>;

struct ParsedSettings {
    SettingsList words;
    SettingsList buttonClasses;
    SettingsList ignoreTitles;
    SettingsList ignorePrograms;
    std::optional<bool> taskDialogs;        // nullopt: not set (or set to nothing usable)
    std::optional<bool> accessible;         // [Watch] Accessible
    std::optional<bool> recordAnswers;      // [Record] Answers
    std::optional<bool> recordTitles;       // [Record] Titles
    std::vector<SettingsProblem> problems;  // in line order
};

ParsedSettings ParseSettings(const DecodedText& text);

// The names, as the file and the messages spell them.
inline constexpr std::string_view kWatchSection = "Watch";
inline constexpr std::string_view kWordsKey = "Words";
inline constexpr std::string_view kButtonClassesKey = "ButtonClasses";
inline constexpr std::string_view kIgnoreTitlesKey = "IgnoreTitles";
inline constexpr std::string_view kIgnoreProgramsKey = "IgnorePrograms";
inline constexpr std::string_view kTaskDialogsKey = "TaskDialogs";
inline constexpr std::string_view kAccessibleKey = "Accessible";
inline constexpr std::string_view kRecordSection = "Record";
inline constexpr std::string_view kAnswersKey = "Answers";
inline constexpr std::string_view kTitlesKey = "Titles";
