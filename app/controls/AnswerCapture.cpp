// AnswerCapture.cpp: one press, from the find to its line in the record.
#include "app/controls/AnswerCapture.h"

#include "app/Paths.h"
#include "app/WindowFacts.h"
#include "platform/vcl/Application.h"

Answer AnswerCapture::WindowColumns(plat::Hwnd window, const WatchSettings& settings) {
    Answer answer;
    if (const auto path = WindowProgramPath(window)) answer.programUtf8 = std::string(FileNameOf(*path));
    if (settings.recordTitles) answer.titleAnsi = WindowText(window);
    return answer;
}

void AnswerCapture::NoteFound(plat::Hwnd window, plat::Hwnd button, const WatchSettings& settings) {
    found_.reset();
    if (!settings.recordAnswers) return;
    Answer answer = WindowColumns(window, settings);
    answer.captionAnsi = WindowText(button);
    answer.classAnsi = WindowClass(button);
    found_ = std::move(answer);
}

void AnswerCapture::NoteFoundAccessible(plat::Hwnd window, const std::string& nameUtf8,
                                        const WatchSettings& settings) {
    found_.reset();
    if (!settings.recordAnswers) return;
    Answer answer = WindowColumns(window, settings);
    answer.captionUtf8 = nameUtf8;
    answer.classAnsi = "(accessible)";
    found_ = std::move(answer);
}

void AnswerCapture::Record(Outcome outcome, const std::string& folder, bool withTitle) {
    if (!found_) return;
    found_->outcome = outcome;
    found_->time = plat::GetLocalTimeWithOffset();
    const std::string line = RecordLine(*found_, withTitle);
    found_.reset();
    if (!AppendToRecord(folder, line)) failed_ = true;
}

void AnswerCapture::ReportFailure(const std::string& folder) {
    if (!failed_ || failureShown_) return;
    failureShown_ = true;
    plat::MessageBoxUtf8(plat::kNoWindow,
                         "応答の記録に書き込めませんでした。ボタンは押し続けます (この知らせはもう出しません):\n" +
                             JoinPath(folder, kRecordFileName),
                         vcl::Application->Title(), plat::kMbOk | plat::kMbIconStop);
}
