// AnswerCapture.cpp: one press, from the find to its line in the record.
#include "app/record/AnswerCapture.h"

#include "app/Paths.h"
#include "app/WindowFacts.h"
#include "platform/vcl/Application.h"

namespace {

Answer WindowColumns(plat::Hwnd window, const WatchSettings& settings) {
    Answer answer;
    if (const auto path = WindowProgramPath(window)) answer.programUtf8 = std::string(FileNameOf(*path));
    if (settings.recordTitles) answer.titleAnsi = WindowText(window);
    return answer;
}

}  // namespace

std::optional<Answer> NoteFound(plat::Hwnd window, plat::Hwnd button, const WatchSettings& settings) {
    if (!settings.recordAnswers) return std::nullopt;
    Answer answer = WindowColumns(window, settings);
    answer.captionAnsi = WindowText(button);
    answer.classAnsi = WindowClass(button);
    return answer;
}

std::optional<Answer> NoteFoundAccessible(plat::Hwnd window, const std::string& nameUtf8,
                                          const WatchSettings& settings) {
    if (!settings.recordAnswers) return std::nullopt;
    Answer answer = WindowColumns(window, settings);
    answer.captionUtf8 = nameUtf8;
    answer.classAnsi = "(accessible)";
    return answer;
}

void AnswerCapture::Record(std::optional<Answer> found, Outcome outcome, const std::string& folder, bool withTitle) {
    if (!found) return;
    found->outcome = outcome;
    found->time = plat::GetLocalTimeWithOffset();
    if (!AppendToRecord(folder, RecordLine(*found, withTitle))) failed_ = true;
}

void AnswerCapture::ReportFailure(const std::string& folder) {
    if (!failed_ || failureShown_) return;
    failureShown_ = true;
    plat::MessageBoxUtf8(plat::kNoWindow,
                         "応答の記録に書き込めませんでした。ボタンは押し続けます (この知らせはもう出しません):\n" +
                             JoinPath(folder, kRecordFileName),
                         vcl::Application->Title(), plat::kMbOk | plat::kMbIconStop);
}
