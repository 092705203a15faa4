// AnswerRecord.cpp: the lines of the record of answers, and writing them.
#include "app/record/AnswerRecord.h"

#include "app/Paths.h"

#include <cstdio>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string Two(int value) {
    char text[12];  // any int, sign and all: the compiler cannot know the offset's range
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

std::string_view OutcomeWord(Outcome outcome) {
    switch (outcome) {
        case Outcome::kPressed: return "pressed";
        case Outcome::kStayed: return "stayed";
        case Outcome::kGone: return "gone";
        case Outcome::kRefused: return "refused";
        case Outcome::kElevated: return "elevated";
    }
    return "pressed";
}

std::string RecordHeader() {
    return std::string(kByteOrderMark) + "time\tprogram\ttitle\tbutton\tclass\toutcome (pressed, stayed, gone, refused, elevated)\r\n";
}

std::string RecordTime(const plat::LocalTime& time) {
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d:%02d", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    const int offset = time.utcOffsetMinutes < 0 ? -time.utcOffsetMinutes : time.utcOffsetMinutes;
    return std::string(date) + (time.utcOffsetMinutes < 0 ? "-" : "+") + Two(offset / 60) + ":" + Two(offset % 60);
}

std::string RecordField(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default: out += c; break;
        }
    }
    return out;
}

std::string RecordLine(const Answer& answer, bool withTitle) {
    std::string line = RecordTime(answer.time);
    for (const std::string& text :
         {RecordField(answer.programUtf8), withTitle ? RecordField(plat::AnsiToUtf8(answer.titleAnsi)) : std::string(),
          RecordField(answer.captionUtf8.empty() ? plat::AnsiToUtf8(answer.captionAnsi) : answer.captionUtf8), RecordField(plat::AnsiToUtf8(answer.classAnsi))}) {
        line += '\t';
        line += text;
    }
    line += '\t';
    line += OutcomeWord(answer.outcome);
    line += "\r\n";
    return line;
}

std::string RecordFolder(bool portable) {
    if (portable) return plat::GetProgramFolder();
    const std::string local = plat::GetLocalAppDataFolder();
    return JoinPath(local, "Vennik");
}

bool MakeRecord(const std::string& folder) {
    if (folder.empty() || !plat::CreateFolderUtf8(folder)) return false;
    const std::string path = JoinPath(folder, kRecordFileName);
    plat::FileStamp stamp;
    if (plat::GetFileStamp(path, &stamp) == plat::FileStatus::kOk) return true;
    // Made by someone else meanwhile is as good as made.
    return plat::CreateNewFileUtf8(path, RecordHeader()) == plat::FileStatus::kOk ||
           plat::GetFileStamp(path, &stamp) == plat::FileStatus::kOk;
}

bool AppendToRecord(const std::string& folder, std::string_view line) {
    if (folder.empty()) return false;
    const std::string path = JoinPath(folder, kRecordFileName);
    plat::FileStamp stamp;
    bool rotated = true;
    if (plat::GetFileStamp(path, &stamp) == plat::FileStatus::kOk && stamp.size >= kRotateAt) {
        rotated = plat::ReplaceFileByRenameUtf8(path, JoinPath(folder, kOldRecordFileName)) == plat::FileStatus::kOk;
    }
    // The line is kept even when the record could not be rotated.
    if (!MakeRecord(folder)) return false;
    return plat::AppendFileBytes(path, line) == plat::FileStatus::kOk && rotated;
}
