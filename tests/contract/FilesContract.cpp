// Files and folders: what Vennik relies on to find and read its settings file.
#include <string>

#include "tests/contract/ContractFixture.h"
#include "tests/contract/ScratchFiles.h"

namespace contract {
namespace {

using namespace plat;

// Each test gets a scratch folder of its own, made before it and removed after it, so fixed names
// such as Vennik.ini cannot clash between tests.
class FilesContract : public ::testing::Test {
protected:
    void SetUp() override { folder = MakeScratchFolder(); }
    void TearDown() override { RemoveScratchFolder(folder); }
    std::string folder;
};

TEST_F(FilesContract, ReadsEveryByteOfAFileWithANonAsciiName) {
    const std::string path = folder + "\\設定 Vennik.ini";
    // Zero bytes, a line end, byte order marks and a double-byte character: a reader that stops at
    // a null, translates line ends or strips a mark would return something other than these twelve
    // bytes.
    const std::string bytes = Bytes({0xFF, 0xFE, 'W', 0, 0x00, 0x0D, 0x0A, 0x82, 0xCD, 0xEF, 0xBB, 0xBF});
    PutFile(path, bytes);
    // The old content shows that a successful read replaces the string and does not append to it.
    std::string read = "stale";
    ASSERT_EQ(ReadFileBytes(path, 1 << 20, &read), FileStatus::kOk);
    EXPECT_EQ(read, bytes);

    FileStamp stamp;
    ASSERT_EQ(GetFileStamp(path, &stamp), FileStatus::kOk);
    EXPECT_EQ(stamp.size, bytes.size());
    EXPECT_NE(stamp.lastWrite, 0u);
}

// Case is varied both ways, capitals for the stamp and small letters for the read, since the two
// calls may look the name up separately.
TEST_F(FilesContract, NamesAreFoundWithoutCase) {
    PutFile(folder + "\\Vennik.ini", "x");
    FileStamp stamp;
    EXPECT_EQ(GetFileStamp(folder + "\\VENNIK.INI", &stamp), FileStatus::kOk);
    std::string read;
    EXPECT_EQ(ReadFileBytes(folder + "\\vennik.ini", 100, &read), FileStatus::kOk);
    EXPECT_EQ(read, "x");
}

TEST_F(FilesContract, AnEmptyFileReadsAsNoBytes) {
    PutFile(folder + "\\empty.ini", "");
    std::string read = "stale";
    EXPECT_EQ(ReadFileBytes(folder + "\\empty.ini", 100, &read), FileStatus::kOk);
    EXPECT_EQ(read, "");
}

// Windows has one error for a missing file and another for a missing folder on the way to it. Both
// must come out as kNotFound, and the caller's string must stay as it was.
TEST_F(FilesContract, AMissingFileOrFolderIsNotFound) {
    FileStamp stamp;
    std::string read = "kept";
    EXPECT_EQ(GetFileStamp(folder + "\\none.ini", &stamp), FileStatus::kNotFound);
    EXPECT_EQ(ReadFileBytes(folder + "\\none.ini", 100, &read), FileStatus::kNotFound);
    EXPECT_EQ(GetFileStamp(folder + "\\no folder\\none.ini", &stamp), FileStatus::kNotFound);
    EXPECT_EQ(ReadFileBytes(folder + "\\no folder\\none.ini", 100, &read), FileStatus::kNotFound);
    EXPECT_EQ(read, "kept");
}

TEST_F(FilesContract, AFolderIsNoFile) {
    // The test counts on PutFile making the folder sub along with the file. Without it the answers
    // below would be kNotFound, not kFailed.
    PutFile(folder + "\\sub\\inside.ini", "x");
    FileStamp stamp;
    std::string read;
    EXPECT_EQ(GetFileStamp(folder + "\\sub", &stamp), FileStatus::kFailed);
    EXPECT_EQ(ReadFileBytes(folder + "\\sub", 100, &read), FileStatus::kFailed);
}

TEST_F(FilesContract, AFileLongerThanAllowedIsNotRead) {
    PutFile(folder + "\\big.ini", std::string(101, 'x'));
    std::string read = "kept";
    // The limit is inclusive: 101 bytes are refused at 100 and read at 101. A file that is too
    // long is refused whole, never cut to fit.
    EXPECT_EQ(ReadFileBytes(folder + "\\big.ini", 100, &read), FileStatus::kFailed);
    EXPECT_EQ(read, "kept");
    EXPECT_EQ(ReadFileBytes(folder + "\\big.ini", 101, &read), FileStatus::kOk);
}

TEST_F(FilesContract, RewritingChangesTheStamp) {
    const std::string path = folder + "\\Vennik.ini";
    PutFile(path, "[Watch]\r\nWords = OK\r\n");
    FileStamp before;
    ASSERT_EQ(GetFileStamp(path, &before), FileStatus::kOk);
    // The new text is longer, 26 bytes after 21, so the stamps differ in size even if both writes
    // get the same time. That is also why the times are compared with GE and not GT.
    PutFile(path, "[Watch]\r\nWords = YES, OK\r\n");
    FileStamp after;
    ASSERT_EQ(GetFileStamp(path, &after), FileStatus::kOk);
    EXPECT_NE(after, before);
    EXPECT_GE(after.lastWrite, before.lastWrite);
}

TEST_F(FilesContract, AFileHeldWithoutSharingCannotBeReadButHasAStamp) {
    const std::string path = folder + "\\held.ini";
    PutFile(path, "x");
    HoldFile(path);
    std::string read = "kept";
    FileStamp stamp;
    // These checks are EXPECT and not ASSERT, because a fatal failure would leave the test before
    // ReleaseFile and TearDown would meet a file that is still held.
    EXPECT_EQ(ReadFileBytes(path, 100, &read), FileStatus::kFailed);
    EXPECT_EQ(GetFileStamp(path, &stamp), FileStatus::kOk);
    ReleaseFile(path);
    EXPECT_EQ(ReadFileBytes(path, 100, &read), FileStatus::kOk);
    EXPECT_EQ(read, "x");
}

// Change watches: what tells Vennik that its settings file may have changed,
// without asking for the file again and again.
class ChangeWatchContract : public FilesContract {
protected:
    // The three flags together cover a file that is made, renamed or deleted, one that changes
    // length, and one rewritten at the same length.
    static constexpr std::uint32_t kFileChanges =
        kFileNotifyChangeFileName | kFileNotifyChangeSize | kFileNotifyChangeLastWrite;

    // The result is the index of the signalled watch. With a single watch, 0 therefore means that
    // a change was reported, not that nothing happened.
    int Wait(Hchange watch, std::uint32_t timeoutMs) {
        const Hchange watches[] = {watch};
        return WaitForMessageOrChange(watches, timeoutMs);
    }
    // Takes every report of what has happened so far: one change may be
    // reported in more than one step (a file made, then written).
    void Drain(Hchange watch) {
        // Each report is answered by arming the watch again, until 300 ms pass without one. The
        // bound of 20 keeps a watch that never falls quiet from hanging the test. A failed ASSERT
        // leaves only Drain, not the test that called it.
        for (int i = 0; i < 20 && Wait(watch, 300) == 0; ++i) ASSERT_TRUE(FindNextChangeNotification(watch));
    }
};

TEST_F(ChangeWatchContract, ReportsAFileMadeOrWrittenAndIsArmedAgainForTheNext) {
    const Hchange watch = FindFirstChangeNotificationUtf8(folder, kFileChanges);
    ASSERT_NE(watch, kNoChangeWatch);
    // A wait that should time out costs its full time, so those are kept short. A wait for a
    // change can allow 5000 ms, because it returns as soon as the report comes.
    EXPECT_EQ(Wait(watch, 150), kWaitTimedOut) << "nothing has changed";

    PutFile(folder + "\\Vennik.ini", "[Watch]\r\n");
    EXPECT_EQ(Wait(watch, 5000), 0) << "a new file";
    // A timeout of 0 only looks at the state. The wait before it must not have used up the signal,
    // which FindNextChangeNotification alone resets.
    EXPECT_EQ(Wait(watch, 0), 0) << "signalled until armed again";
    Drain(watch);
    EXPECT_EQ(Wait(watch, 150), kWaitTimedOut) << "armed again, nothing new";

    PutFile(folder + "\\Vennik.ini", "[Watch]\r\nWords = OK\r\n");
    EXPECT_EQ(Wait(watch, 5000), 0) << "the file written again";
    EXPECT_TRUE(FindCloseChangeNotification(watch));
}

TEST_F(ChangeWatchContract, AWatchForFolderNamesLeavesFilesAlone) {
    const Hchange watch = FindFirstChangeNotificationUtf8(folder, kFileNotifyChangeDirName);
    ASSERT_NE(watch, kNoChangeWatch);
    PutFile(folder + "\\other program's file.dat", "x");
    EXPECT_EQ(Wait(watch, 300), kWaitTimedOut);
    MakeFolder(folder + "\\Vennik");
    EXPECT_EQ(Wait(watch, 5000), 0) << "a folder made";
    EXPECT_TRUE(FindCloseChangeNotification(watch));
}

TEST_F(ChangeWatchContract, OnlyTheFolderItselfIsWatched) {
    MakeFolder(folder + "\\sub");
    // Only file names are watched here. kFileChanges would blur the test, since a new file in sub
    // can alter that folder's own write time, and the parent's watch may report that.
    const Hchange watch = FindFirstChangeNotificationUtf8(folder, kFileNotifyChangeFileName);
    ASSERT_NE(watch, kNoChangeWatch);
    PutFile(folder + "\\sub\\Vennik.ini", "x");
    EXPECT_EQ(Wait(watch, 300), kWaitTimedOut) << "a file made in a subfolder";
    EXPECT_TRUE(FindCloseChangeNotification(watch));
}

TEST_F(ChangeWatchContract, AFolderThatIsNotThereCannotBeWatched) {
    // A missing folder must be refused at once, whether its parent exists or not. A watch that was
    // handed out but never fired would go unnoticed.
    EXPECT_EQ(FindFirstChangeNotificationUtf8(folder + "\\none", kFileChanges), kNoChangeWatch);
    EXPECT_EQ(FindFirstChangeNotificationUtf8(folder + "\\none\\deeper", kFileChanges), kNoChangeWatch);
}

TEST_F(ChangeWatchContract, WatchesAreWaitedOnTogether) {
    MakeFolder(folder + "\\a");
    MakeFolder(folder + "\\b");
    const Hchange a = FindFirstChangeNotificationUtf8(folder + "\\a", kFileChanges);
    const Hchange b = FindFirstChangeNotificationUtf8(folder + "\\b", kFileChanges);
    ASSERT_NE(a, kNoChangeWatch);
    ASSERT_NE(b, kNoChangeWatch);
    const Hchange both[] = {a, b};
    // Neither watch may be signalled yet. A report already pending on the first could otherwise be
    // returned in place of the second's.
    EXPECT_EQ(WaitForMessageOrChange(both, 150), kWaitTimedOut);
    PutFile(folder + "\\b\\Vennik.ini", "x");
    // The answer is the position in the array handed in, so b gives 1.
    EXPECT_EQ(WaitForMessageOrChange(both, 5000), 1) << "the second watch";
    EXPECT_TRUE(FindCloseChangeNotification(a));
    EXPECT_TRUE(FindCloseChangeNotification(b));
}

// Writing: the record of answers is appended to, made with its header, and
// renamed aside when it grows too long.
TEST_F(FilesContract, AppendingAddsAtTheEndAndMakesAMissingFile) {
    // The name and the second text both go beyond ASCII. The first call has to make the file, and
    // the read at the end shows that nothing is put between or before the two pieces.
    const std::string path = folder + "\\応答 Vennik.log";
    ASSERT_EQ(AppendFileBytes(path, "first\r\n"), FileStatus::kOk);
    ASSERT_EQ(AppendFileBytes(path, "二番目\r\n"), FileStatus::kOk);
    std::string read;
    ASSERT_EQ(ReadFileBytes(path, 1000, &read), FileStatus::kOk);
    EXPECT_EQ(read, "first\r\n二番目\r\n");
}

TEST_F(FilesContract, AppendingToAFileOthersReadStillWorks) {
    const std::string path = folder + "\\Vennik.log";
    PutFile(path, "a");
    // Notepad and tail read with sharing; they must not stop the record.
    ASSERT_EQ(AppendFileBytes(path, "b"), FileStatus::kOk);
    std::string read;
    ASSERT_EQ(ReadFileBytes(path, 100, &read), FileStatus::kOk);
    EXPECT_EQ(read, "ab");
}

TEST_F(FilesContract, AppendingFailsWhereTheFileIsHeldOrTheFolderIsNotThere) {
    const std::string path = folder + "\\held.log";
    PutFile(path, "a");
    HoldFile(path);
    EXPECT_EQ(AppendFileBytes(path, "b"), FileStatus::kFailed);
    ReleaseFile(path);
    EXPECT_EQ(AppendFileBytes(folder + "\\none\\Vennik.log", "b"), FileStatus::kNotFound);
    FileStamp stamp;
    // A failed append must not leave the missing folder or the file behind.
    EXPECT_EQ(GetFileStamp(folder + "\\none\\Vennik.log", &stamp), FileStatus::kNotFound) << "nothing was made";
    EXPECT_EQ(AppendFileBytes(folder, "b"), FileStatus::kFailed) << "a folder";
}

TEST_F(FilesContract, ANewFileIsMadeOnlyWhereThereIsNone) {
    const std::string path = folder + "\\Vennik.ini";
    ASSERT_EQ(CreateNewFileUtf8(path, "; sample\r\n"), FileStatus::kOk);
    // An existing file gives kFailed and a missing folder kNotFound, so a caller can tell the two
    // refusals apart.
    EXPECT_EQ(CreateNewFileUtf8(path, "other"), FileStatus::kFailed);
    std::string read;
    ASSERT_EQ(ReadFileBytes(path, 100, &read), FileStatus::kOk);
    EXPECT_EQ(read, "; sample\r\n") << "the first stays";
    EXPECT_EQ(CreateNewFileUtf8(folder + "\\none\\Vennik.ini", "x"), FileStatus::kNotFound);
}

TEST_F(FilesContract, ARenameReplacesTheFileOfTheNewName) {
    const std::string log = folder + "\\Vennik.log";
    const std::string old = folder + "\\Vennik.old.log";
    PutFile(log, "newer");
    // The target exists beforehand, so a rename that refuses to overwrite would fail here.
    PutFile(old, "older");
    ASSERT_EQ(ReplaceFileByRenameUtf8(log, old), FileStatus::kOk);
    FileStamp stamp;
    EXPECT_EQ(GetFileStamp(log, &stamp), FileStatus::kNotFound);
    std::string read;
    ASSERT_EQ(ReadFileBytes(old, 100, &read), FileStatus::kOk);
    EXPECT_EQ(read, "newer");
    EXPECT_EQ(ReplaceFileByRenameUtf8(log, old), FileStatus::kNotFound) << "no file to rename";
}

TEST_F(FilesContract, ARenameOfAHeldFileFails) {
    const std::string log = folder + "\\Vennik.log";
    PutFile(log, "x");
    HoldFile(log);
    EXPECT_EQ(ReplaceFileByRenameUtf8(log, folder + "\\Vennik.old.log"), FileStatus::kFailed);
    ReleaseFile(log);
    FileStamp stamp;
    // The failed rename must leave the file under its first name.
    EXPECT_EQ(GetFileStamp(log, &stamp), FileStatus::kOk);
}

TEST_F(FilesContract, FoldersAreMadeWithThoseAboveThem) {
    const std::string deep = folder + "\\Vennik\\記録";
    // Neither level exists yet, so one call has to make both. Repeating it succeeds, which spares
    // callers a check, but a plain file of that name still counts as a failure.
    EXPECT_TRUE(CreateFolderUtf8(deep));
    EXPECT_TRUE(CreateFolderUtf8(deep)) << "there already";
    EXPECT_EQ(AppendFileBytes(deep + "\\Vennik.log", "x"), FileStatus::kOk);
    PutFile(folder + "\\file", "x");
    EXPECT_FALSE(CreateFolderUtf8(folder + "\\file")) << "a file of that name";
}

TEST(FoldersContract, TheProgramFileIsInTheProgramFolder) {
    const std::string file = GetProgramFile();
    const std::string folder = GetProgramFolder();
    // The file's path must be longer than the folder plus its separator, so that a name is left
    // over. For a folder of 6 characters that means at least 8.
    ASSERT_GT(file.size(), folder.size() + 1);
    EXPECT_EQ(file.substr(0, folder.size() + 1), folder + "\\");
    FileStamp stamp;
    EXPECT_EQ(GetFileStamp(file, &stamp), FileStatus::kOk) << file;
}

TEST(FoldersContract, AreAbsoluteAndHaveNoTrailingSeparator) {
    for (const std::string& folder : {GetAppDataFolder(), GetLocalAppDataFolder(), GetProgramFolder()}) {
        SCOPED_TRACE(folder);
        // This guards the indexing below. A bare drive root of three characters would get past it
        // and fail at the check for a trailing separator.
        ASSERT_GE(folder.size(), 3u);
        EXPECT_EQ(folder[1], ':');
        EXPECT_EQ(folder[2], '\\');
        EXPECT_NE(folder.back(), '\\');
    }
}

TEST(TextContract, AnsiToUtf8ExactRefusesWhatIsNoCharacter) {
    // The byte strings below are characters only in code page 932, so under another one the
    // expected results would mean nothing.
    SKIP_UNLESS_CODE_PAGE_932();
    const struct {
        const char* name;
        std::string ansi;
        bool ok;
        std::string utf8;
    } cases[] = {
        {"ASCII", "Words = OK", true, "Words = OK"},
        {"empty", "", true, ""},
        {"double-byte", Bytes({0x91, 0xB1, 0x8D, 0x73}), true, "続行"},
        {"half-width katakana", Bytes({0xB1}), true, "ｱ"},
        {"lead byte at the end", Bytes({'O', 'K', 0x82}), false, ""},
        {"lead byte before a control character", Bytes({0x82, 0x0D}), false, ""},
    };
    // In code page 932 the byte 82 opens a two-byte character. At the end of the text nothing
    // follows it, and 0D cannot be a second byte, so both texts are refused whole, without keeping
    // the readable "OK".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from old content, so the refused ones also prove that the output is
        // emptied on failure.
        std::string out = "stale";
        EXPECT_EQ(AnsiToUtf8Exact(c.ansi, &out), c.ok);
        EXPECT_EQ(out, c.utf8);
    }
}

}  // namespace
}  // namespace contract
