// Paths as Vennik joins and takes them apart: one backslash between folder and
// name, a folder the system did not name gives no path at all.
#include <gtest/gtest.h>

#include "app/Paths.h"

namespace {

TEST(Paths, JoinPutsOneSeparatorBetweenFolderAndName) {
    const struct {
        const char* folder;
        const char* name;
        const char* path;
    } cases[] = {
        {"C:\\Users\\u\\AppData\\Roaming\\Vennik", "Vennik.ini", "C:\\Users\\u\\AppData\\Roaming\\Vennik\\Vennik.ini"},
        {"D:\\", "Vennik.ini", "D:\\Vennik.ini"},  // a drive's root ends with its separator already
        {"C:\\ツール/", "Vennik.log", "C:\\ツール/Vennik.log"},
        {"", "Vennik.ini", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(JoinPath(c.folder, c.name), c.path);
    }
}

TEST(Paths, FileNameAndFolderSplitAtTheLastSeparatorOfEitherKind) {
    const struct {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"C:\\Program Files\\setup\\setup.exe", "C:\\Program Files\\setup", "setup.exe"},
        {"C:/tools\\x/regedit.exe", "C:/tools\\x", "regedit.exe"},
        {"regedit.exe", "", "regedit.exe"},
        {"C:\\dir\\", "C:\\dir", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FolderOf(c.path), c.folder);
        EXPECT_EQ(FileNameOf(c.path), c.name);
    }
}

}  // namespace
