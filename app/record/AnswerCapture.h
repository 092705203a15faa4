// AnswerCapture.h: what goes into the record of answers for one press, read
// at the find, written after the press, and its failure told once per run.
//
// The texts are read when the button is found, while the dialog is surely
// there, and go with the press (the watcher's target); the line is written
// after the press, never before it, so that the record costs the press no time.
#pragma once

#include <optional>
#include <string>

#include "app/record/AnswerRecord.h"
#include "app/settings/WatchSettings.h"
#include "platform/Platform.h"

// What the search read of the window and the button it found; nothing is
// read (nullopt) when the record is off.
std::optional<Answer> NoteFound(plat::Hwnd window, plat::Hwnd button, const WatchSettings& settings);
// The same for a button found in the window's accessible tree: its name, and
// "(accessible)" for its class.
std::optional<Answer> NoteFoundAccessible(plat::Hwnd window, const std::string& nameUtf8,
                                          const WatchSettings& settings);

class AnswerCapture {
public:
    // The line of what came of a find, into the record in `folder`; nothing
    // when no find was noted (the record is off). A failure is kept for
    // ReportFailure.
    void Record(std::optional<Answer> found, Outcome outcome, const std::string& folder, bool withTitle);
    // A line could not be written, and the user has not been told yet.
    bool FailureUntold() const { return failed_ && !failureShown_; }
    // The error box, once per run, when a line could not be written. The
    // watcher goes on while it waits for the user.
    void ReportFailure(const std::string& folder);

private:
    bool failed_ = false;
    bool failureShown_ = false;
};
