// FilesTest.cpp: the simulated desktop's files against what its controls
// promise: a read-only folder refuses everything in it and below it and
// nothing beside it, a locked file is held without sharing but its stamp can
// be read, a removed folder takes what is inside, refused change watches, the
// counts of our program's calls, and the stamps virtual time gives.
#include "tests/unit/sim/SimFixture.h"

#include <string>

namespace simtest {
namespace {

using namespace plat;

using Files = SimTest;

// The flag covers a folder and everything under it, but neither its parent nor a sibling. Each
// kind of write is tried in four folders: the flagged one, one below it, one beside it and the
// root above it.
TEST_F(Files, AReadOnlyFolderRefusesEveryWriteInItAndBelowItAndNoneBesideIt) {
    desk.MakeFolder("C:\\Data\\Deep");
    // Its path begins with the same characters as C:\Data, so a comparison of bare prefixes would
    // wrongly count it as inside.
    desk.MakeFolder("C:\\Data2");
    // Spelled with other letter case and a closing backslash, and still the same folder.
    desk.MakeReadOnly("C:\\DATA\\", true);
    const struct {
        const char* folder;
        bool refused;
    } cases[] = {{"C:\\Data", true}, {"C:\\data\\Deep", true}, {"C:\\Data2", false}, {"C:\\", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // The root already ends in a backslash; the other folders get one added.
        const std::string folder = std::string(c.folder) + (std::string(c.folder).ends_with("\\") ? "" : "\\");
        // This write goes through the desktop and not our program's file calls, so the read-only
        // flag does not stop it.
        desk.WriteFile(folder + "held.txt", "held");  // the test writes as another program would
        const FileStatus expected = c.refused ? FileStatus::kFailed : FileStatus::kOk;
        EXPECT_EQ(CreateNewFileUtf8(folder + "new.txt", "n"), expected);
        EXPECT_EQ(AppendFileBytes(folder + "held.txt", "+"), expected);
        EXPECT_EQ(CreateFolderUtf8(folder + "Sub") , !c.refused);
        // When allowed, held.txt is gone afterwards. When refused it has to stay, and the check
        // after the loop reads it.
        EXPECT_EQ(ReplaceFileByRenameUtf8(folder + "held.txt", folder + "moved.txt"), expected) << "renamed within";
        desk.WriteFile("C:\\Free\\in.txt", "in");
        EXPECT_EQ(ReplaceFileByRenameUtf8("C:\\Free\\in.txt", folder + "in.txt"), expected) << "moved into it";
        // Clears the source left behind by a refused move; after a successful one there is nothing
        // left to delete.
        desk.DeleteFile("C:\\Free\\in.txt");
    }
    EXPECT_EQ(desk.FileBytes("C:\\Data\\held.txt"), "held") << "nothing written";
    // Succeeds although the folder is still read-only, since nothing has to be written.
    EXPECT_TRUE(CreateFolderUtf8("C:\\Data\\Deep")) << "a folder that is there is there";
    desk.MakeReadOnly("c:\\data", false);
    EXPECT_EQ(AppendFileBytes("C:\\Data\\held.txt", "+"), FileStatus::kOk);
    EXPECT_EQ(desk.FileBytes("C:\\Data\\held.txt"), "held+");
}

// A lock stops each call that needs the contents or the name, on either side of a rename, while
// size and time can still be had.
TEST_F(Files, ALockedFileCanBeStampedButNotReadWrittenOrRenamed) {
    desk.WriteFile("C:\\Data\\a.txt", "abc");
    desk.WriteFile("C:\\Data\\b.txt", "b");
    desk.LockFile("C:\\data\\A.TXT", true);
    FileStamp stamp;
    std::string bytes;
    EXPECT_EQ(GetFileStamp("C:\\Data\\a.txt", &stamp), FileStatus::kOk);
    EXPECT_EQ(stamp.size, 3u);
    EXPECT_EQ(ReadFileBytes("C:\\Data\\a.txt", 100, &bytes), FileStatus::kFailed);
    EXPECT_EQ(AppendFileBytes("C:\\Data\\a.txt", "d"), FileStatus::kFailed);
    EXPECT_EQ(ReplaceFileByRenameUtf8("C:\\Data\\a.txt", "C:\\Data\\c.txt"), FileStatus::kFailed) << "from";
    EXPECT_EQ(ReplaceFileByRenameUtf8("C:\\Data\\b.txt", "C:\\Data\\a.txt"), FileStatus::kFailed) << "onto";
    EXPECT_EQ(CreateNewFileUtf8("C:\\Data\\a.txt", "x"), FileStatus::kFailed);
    desk.LockFile("C:\\Data\\a.txt", false);
    // With the lock gone the rename replaces the existing a.txt, which is why its bytes then read
    // "b".
    EXPECT_EQ(ReplaceFileByRenameUtf8("C:\\Data\\b.txt", "C:\\Data\\a.txt"), FileStatus::kOk);
    EXPECT_EQ(ReadFileBytes("C:\\Data\\a.txt", 100, &bytes), FileStatus::kOk);
    EXPECT_EQ(bytes, "b");
    // Locking a file that is not there throws, so a mistyped path in a test shows up at once.
    EXPECT_THROW(desk.LockFile("C:\\Data\\none.txt", true), sim::Error);
}

// The limit is inclusive: 10 bytes pass a limit of 10 and fail one of 9. A refused read leaves the
// caller's string as it was, so "kept" survives.
TEST_F(Files, AReadTakesAFileOfExactlyTheLimitAndRefusesOneByteMore) {
    desk.WriteFile("C:\\Data\\ten.txt", std::string(10, 't'));
    std::string bytes = "kept";
    EXPECT_EQ(ReadFileBytes("C:\\Data\\ten.txt", 9, &bytes), FileStatus::kFailed);
    EXPECT_EQ(bytes, "kept");
    EXPECT_EQ(ReadFileBytes("C:\\Data\\ten.txt", 10, &bytes), FileStatus::kOk);
    EXPECT_EQ(bytes, std::string(10, 't'));
    EXPECT_EQ(ReadFileBytes("C:\\Data\\none.txt", 10, &bytes), FileStatus::kNotFound);
    EXPECT_EQ(ReadFileBytes("C:\\Data", 10, &bytes), FileStatus::kFailed) << "a folder";
}

// Removal goes down through subfolders, empty ones included. C:\A2 shares the prefix C:\A and must
// stay.
TEST_F(Files, RemovingAFolderTakesWhatIsInsideAndNothingBeside) {
    desk.WriteFile("C:\\A\\x.txt", "x");
    desk.WriteFile("C:\\A\\Sub\\y.txt", "y");
    desk.MakeFolder("C:\\A\\Empty");
    desk.WriteFile("C:\\A2\\z.txt", "z");
    const Hchange watch = FindFirstChangeNotificationUtf8("C:\\A\\Sub", kFileNotifyChangeFileName);
    ASSERT_NE(watch, kNoChangeWatch);
    EXPECT_TRUE(desk.DeleteFolder("c:\\a"));
    EXPECT_FALSE(desk.FileBytes("C:\\A\\x.txt"));
    EXPECT_FALSE(desk.FileBytes("C:\\A\\Sub\\y.txt"));
    EXPECT_FALSE(CreateNewFileUtf8("C:\\A\\Empty\\n.txt", "n") == FileStatus::kOk) << "the empty folder went too";
    EXPECT_EQ(desk.FileBytes("C:\\A2\\z.txt"), "z");
    // No virtual time is run between the removal and this wait, so the removal itself must have
    // signalled the watch.
    EXPECT_EQ(WaitForMessageOrChange(std::span(&watch, 1), 0), 0) << "the watch on a folder that went hears it";
    EXPECT_FALSE(desk.DeleteFolder("C:\\A")) << "once";
    // The handle stays ours after its folder is gone and still has to be closed.
    EXPECT_TRUE(FindCloseChangeNotification(watch));
}

TEST_F(Files, WhileWatchesAreRefusedNoFolderCanBeWatched) {
    desk.MakeFolder("C:\\W");
    desk.RefuseChangeWatches(true);
    EXPECT_EQ(FindFirstChangeNotificationUtf8("C:\\W", kFileNotifyChangeFileName), kNoChangeWatch);
    // Another filter on the same folder is refused as well, and the refusal is not used up by the
    // first attempt.
    EXPECT_EQ(FindFirstChangeNotificationUtf8("C:\\W", kFileNotifyChangeLastWrite), kNoChangeWatch) << "again";
    desk.RefuseChangeWatches(false);
    const Hchange watch = FindFirstChangeNotificationUtf8("C:\\W", kFileNotifyChangeFileName);
    EXPECT_NE(watch, kNoChangeWatch);
    EXPECT_TRUE(FindCloseChangeNotification(watch));
    // A missing folder gives the same value as a refusal, so a caller cannot tell the two apart by
    // it.
    EXPECT_EQ(FindFirstChangeNotificationUtf8("C:\\NotThere", kFileNotifyChangeFileName), kNoChangeWatch);
}

// The counters follow the program that is acting. The stamp and the read made as "Other" leave
// them at 2 and 1.
TEST_F(Files, OnlyOurProgramsStampsAndReadsAreCounted) {
    desk.WriteFile("C:\\Data\\a.txt", "a");
    FileStamp stamp;
    std::string bytes;
    GetFileStamp("C:\\Data\\a.txt", &stamp);
    GetFileStamp("C:\\Data\\none.txt", &stamp);
    ReadFileBytes("C:\\Data\\a.txt", 10, &bytes);
    const sim::ProgramId other = desk.AddProgram("Other");
    desk.ActAs(other, [&] {
        GetFileStamp("C:\\Data\\a.txt", &stamp);
        ReadFileBytes("C:\\Data\\a.txt", 10, &bytes);
    });
    EXPECT_EQ(desk.FileStampCalls(), 2) << "failed ones too";
    EXPECT_EQ(desk.FileReads(), 1);
}

// One millisecond is 10,000 units of 100 ns, so 5 ms between the writes make a difference of
// 50,000.
TEST_F(Files, AWriteStampsTheFileWithTheVirtualTimeIn100NanosecondUnits) {
    desk.WriteFile("C:\\Data\\a.txt", "a");
    FileStamp first, second;
    ASSERT_EQ(GetFileStamp("C:\\Data\\a.txt", &first), FileStatus::kOk);
    // Virtual time moves only when told to; without this step nothing here would set the two
    // stamps apart.
    desk.AdvanceTime(5);
    EXPECT_EQ(AppendFileBytes("C:\\Data\\a.txt", "bc"), FileStatus::kOk);
    ASSERT_EQ(GetFileStamp("C:\\Data\\a.txt", &second), FileStatus::kOk);
    EXPECT_EQ(second.lastWrite - first.lastWrite, 50'000u);
    EXPECT_EQ(second.size, 3u);
}

}  // namespace
}  // namespace simtest
