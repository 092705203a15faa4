// OpenFiles.cpp: opening the settings file and the record of answers.
#include "app/controls/OpenFiles.h"

#include <cstdint>
#include <span>

#include "app/Paths.h"
#include "app/record/AnswerRecord.h"
#include "app/settings/SettingsFile.h"
#include "platform/Platform.h"
#include "platform/vcl/Exception.h"

namespace res {
// resources/release/Vennik.ini.sample, embedded as its bytes.
std::span<const std::uint8_t> SampleSettingsIni();
}  // namespace res

namespace {

// A line that sets a key: neither a comment, a heading nor blank.
bool SetsAKey(std::string_view line) {
    // Indentation is skipped before the first character is judged: "  a=1" sets a key, while "
    // ;a=1" and "[a=1]" do not.
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    const char c = line[first];
    return c != ';' && c != '#' && c != '[' && line.find('=') != std::string_view::npos;
}

}  // namespace

std::string SampleSettingsText() {
    const auto bytes = res::SampleSettingsIni();
    const std::string_view sample(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string out;
    out.reserve(sample.size() + 256);
    std::size_t begin = 0;
    while (begin < sample.size()) {
        std::size_t end = sample.find('\n', begin);
        // A last line without a newline ends at the end of the text; `begin` then lands one past
        // it and the loop stops.
        if (end == std::string_view::npos) end = sample.size();
        std::string_view line = sample.substr(begin, end - begin);
        // The CR is dropped here and CR LF added below, so lines ending in LF or CR LF both come
        // out with exactly one CR LF.
        if (line.ends_with('\r')) line.remove_suffix(1);
        // Keys are commented out, "a=1" becoming "; a=1", so a file made from the sample sets
        // nothing until the user removes a marker.
        if (SetsAKey(line)) out += "; ";
        out += line;
        out += "\r\n";
        begin = end + 1;
    }
    return out;
}

void OpenInEditor(const std::string& path) {
    int answer = plat::ShellOpenFileUtf8(path);
    // With no program associated with the file type, Notepad is tried, and its answer replaces the
    // first one for the check below.
    if (answer == plat::kSeErrNoAssoc) answer = plat::ShellOpenInNotepadUtf8(path);
    // By the ShellExecute convention, values above 32 mean success and the rest are error codes.
    if (answer <= 32) {
        throw vcl::Exception("ファイルを開けませんでした (" + std::to_string(answer) + "):\n" + path);
    }
}

void OpenSettingsFile() {
    std::string path = SettingsFile::FileInUse();
    if (path.empty()) {
        path = SettingsFile::AppDataPath();
        const std::string_view folder = FolderOf(path);
        if (folder.empty() || !plat::CreateFolderUtf8(folder)) {
            throw vcl::Exception("設定ファイルのフォルダーを作れませんでした:\n" + path);
        }
        // One that appeared meanwhile is kept: the user's own words win.
        const plat::FileStatus made = plat::CreateNewFileUtf8(path, SampleSettingsText());
        plat::FileStamp stamp;
        if (made != plat::FileStatus::kOk && plat::GetFileStamp(path, &stamp) != plat::FileStatus::kOk) {
            throw vcl::Exception("設定ファイルを作れませんでした:\n" + path);
        }
    }
    OpenInEditor(path);
}

void OpenAnswerRecord(const std::string& folder) {
    if (!MakeRecord(folder)) {
        throw vcl::Exception("応答の記録を作れませんでした:\n" + JoinPath(folder, kRecordFileName));
    }
    OpenInEditor(JoinPath(folder, kRecordFileName));
}
