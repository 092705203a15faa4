// Files and folders: what Vennik relies on to find and read its settings file.
#include <string>

#include "tests/contract/ContractFixture.h"
#include "tests/contract/ScratchFiles.h"

namespace contract {
namespace {

using namespace plat;

class FilesContract : public ::testing::Test {
protected:
    void SetUp() override { folder = MakeScratchFolder(); }
    void TearDown() override { RemoveScratchFolder(folder); }
    std::string folder;
};

TEST_F(FilesContract, ReadsEveryByteOfAFileWithANonAsciiName) {
    const std::string path = folder + "\\設定 Vennik.ini";
    const std::string bytes = Bytes({0xFF, 0xFE, 'W', 0, 0x00, 0x0D, 0x0A, 0x82, 0xCD, 0xEF, 0xBB, 0xBF});
    PutFile(path, bytes);
    std::string read = "stale";
    ASSERT_EQ(ReadFileBytes(path, 1 << 20, &read), FileStatus::kOk);
    EXPECT_EQ(read, bytes);

    FileStamp stamp;
    ASSERT_EQ(GetFileStamp(path, &stamp), FileStatus::kOk);
    EXPECT_EQ(stamp.size, bytes.size());
    EXPECT_NE(stamp.lastWrite, 0u);
}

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
    PutFile(folder + "\\sub\\inside.ini", "x");
    FileStamp stamp;
    std::string read;
    EXPECT_EQ(GetFileStamp(folder + "\\sub", &stamp), FileStatus::kFailed);
    EXPECT_EQ(ReadFileBytes(folder + "\\sub", 100, &read), FileStatus::kFailed);
}

TEST_F(FilesContract, AFileLongerThanAllowedIsNotRead) {
    PutFile(folder + "\\big.ini", std::string(101, 'x'));
    std::string read = "kept";
    EXPECT_EQ(ReadFileBytes(folder + "\\big.ini", 100, &read), FileStatus::kFailed);
    EXPECT_EQ(read, "kept");
    EXPECT_EQ(ReadFileBytes(folder + "\\big.ini", 101, &read), FileStatus::kOk);
}

TEST_F(FilesContract, RewritingChangesTheStamp) {
    const std::string path = folder + "\\Vennik.ini";
    PutFile(path, "[Watch]\r\nWords = OK\r\n");
    FileStamp before;
    ASSERT_EQ(GetFileStamp(path, &before), FileStatus::kOk);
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
    EXPECT_EQ(ReadFileBytes(path, 100, &read), FileStatus::kFailed);
    EXPECT_EQ(GetFileStamp(path, &stamp), FileStatus::kOk);
    ReleaseFile(path);
    EXPECT_EQ(ReadFileBytes(path, 100, &read), FileStatus::kOk);
    EXPECT_EQ(read, "x");
}

TEST(FoldersContract, AreAbsoluteAndHaveNoTrailingSeparator) {
    for (const std::string& folder : {GetAppDataFolder(), GetProgramFolder()}) {
        SCOPED_TRACE(folder);
        ASSERT_GE(folder.size(), 3u);
        EXPECT_EQ(folder[1], ':');
        EXPECT_EQ(folder[2], '\\');
        EXPECT_NE(folder.back(), '\\');
    }
}

TEST(TextContract, AnsiToUtf8ExactRefusesWhatIsNoCharacter) {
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = "stale";
        EXPECT_EQ(AnsiToUtf8Exact(c.ansi, &out), c.ok);
        EXPECT_EQ(out, c.utf8);
    }
}

}  // namespace
}  // namespace contract
