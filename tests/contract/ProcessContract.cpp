// Processes: our own id, and whose a window is.
#include <string>

#include "tests/contract/ContractFixture.h"

namespace contract {
namespace {

using namespace plat;

using ProcessContract = SeamTest;

// Checks process ids, the owners of windows, named mutexes, program paths and integrity levels.
// The taskbar's window stands in for a foreign process: its process id is read from the window and
// handed to the path and level queries, and the checks that need it are skipped where no such
// window is found. For processes that are not there, the output is filled with a marker first, so
// that a failed query can be seen to leave it alone.
TEST_F(ProcessContract, OurWindowsBelongToOurProcessAndOneThread) {
    const std::uint32_t self = GetCurrentProcessId();
    EXPECT_NE(self, 0u);
    EXPECT_EQ(GetCurrentProcessId(), self);
    const Hwnd a = MakeWindow();
    const Hwnd child = MakeWindow(kWsChild | kWsVisible, a, {0, 0, 10, 10});
    std::uint32_t processA = 0;
    std::uint32_t processChild = 0;
    const std::uint32_t threadA = GetWindowThreadProcessId(a, &processA);
    EXPECT_NE(threadA, 0u);
    EXPECT_EQ(processA, self);
    EXPECT_EQ(GetWindowThreadProcessId(child, &processChild), threadA);
    EXPECT_EQ(processChild, self);
    EXPECT_EQ(GetWindowThreadProcessId(a, nullptr), threadA) << "the process id is optional";
}

TEST_F(ProcessContract, AnInvalidWindowHasNoThread) {
    const Hwnd w = MakeWindow();
    ASSERT_TRUE(DestroyWindow(w));
    std::uint32_t process = 0;
    EXPECT_EQ(GetWindowThreadProcessId(w, &process), 0u);
    // On failure only this much is promised about the output: it must not name our own process.
    EXPECT_NE(process, GetCurrentProcessId());
    EXPECT_EQ(GetWindowThreadProcessId(kNoWindow, nullptr), 0u);
}

TEST_F(ProcessContract, TheShellsTaskbarBelongsToAnotherProcess) {
    const Hwnd taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    if (taskbar == kNoWindow) GTEST_SKIP() << "no taskbar window (\"Shell_TrayWnd\") on this desktop";
    std::uint32_t process = 0;
    const std::uint32_t thread = GetWindowThreadProcessId(taskbar, &process);
    EXPECT_NE(thread, 0u);
    EXPECT_NE(process, 0u);
    EXPECT_NE(process, GetCurrentProcessId());
    // A window made by the test gives our own thread's id to compare with.
    EXPECT_NE(thread, GetWindowThreadProcessId(MakeWindow(), nullptr));
}

// What keeps Vennik to one per session: a named mutex.
TEST_F(ProcessContract, ANamedMutexIsFoundByItsNameUntilItsLastHandleCloses) {
    // The process id in the name keeps test runs side by side from finding each other's mutex,
    // which would break the first check that it is new.
    const std::string name = "Local\\VennikContract." + std::to_string(GetCurrentProcessId());
    // Starts as true, so the false expected after the first call must have been written by it.
    bool existed = true;
    const Hmutex first = CreateMutexA(name.c_str(), &existed);
    ASSERT_NE(first, kNoMutex);
    EXPECT_FALSE(existed);
    const Hmutex second = CreateMutexA(name.c_str(), &existed);
    ASSERT_NE(second, kNoMutex);
    EXPECT_TRUE(existed);
    // Two handles to one mutex, each of which has to be closed by itself.
    EXPECT_NE(second, first);
    // Without a name there is nothing to find, so the flag must go back from true to false
    // although the named mutex is still open.
    const Hmutex unnamed = CreateMutexA(nullptr, &existed);
    ASSERT_NE(unnamed, kNoMutex);
    EXPECT_FALSE(existed);
    EXPECT_TRUE(CloseHandle(unnamed));
    EXPECT_TRUE(CloseHandle(first));
    // The first handle is closed but the second is open, so the name is still found. That leaves
    // two handles, and both are closed before the name is tried once more.
    const Hmutex third = CreateMutexA(name.c_str(), &existed);
    ASSERT_NE(third, kNoMutex);
    EXPECT_TRUE(existed) << "one handle still holds it";
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_TRUE(CloseHandle(third));
    const Hmutex fresh = CreateMutexA(name.c_str(), &existed);
    ASSERT_NE(fresh, kNoMutex);
    EXPECT_FALSE(existed) << "gone with its last handle";
    EXPECT_TRUE(CloseHandle(fresh));
}

bool EqualNoCase(std::string a, std::string b) {
    // The arguments are copies, so they can be lowered in place. Only A to Z are folded; the bytes
    // of other UTF-8 characters must match exactly.
    for (std::string* s : {&a, &b}) {
        for (char& c : *s) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return a == b;
}

TEST(ProcessImageContract, OurProgramFileLiesInTheProgramFolder) {
    std::string path;
    ASSERT_TRUE(GetProcessImagePath(GetCurrentProcessId(), &path));
    const std::size_t slash = path.find_last_of('\\');
    ASSERT_NE(slash, std::string::npos) << path;
    // The part before the last backslash is compared, so the program folder has to come without a
    // trailing separator. Case is ignored, as the two may be spelled differently.
    EXPECT_TRUE(EqualNoCase(path.substr(0, slash), GetProgramFolder())) << path << " vs " << GetProgramFolder();
    EXPECT_TRUE(EqualNoCase(path.substr(path.size() - 4), ".exe")) << path;
}

TEST(ProcessImageContract, TheTaskbarsProgramIsAnotherFile) {
    const Hwnd taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    if (taskbar == kNoWindow) GTEST_SKIP() << "no taskbar window (\"Shell_TrayWnd\") on this desktop";
    std::uint32_t process = 0;
    GetWindowThreadProcessId(taskbar, &process);
    std::string path, ours;
    ASSERT_TRUE(GetProcessImagePath(process, &path));
    ASSERT_TRUE(GetProcessImagePath(GetCurrentProcessId(), &ours));
    EXPECT_NE(path, ours);
    // Characters 1 and 2 of a path such as C:\Windows are the colon and the backslash, so a device
    // path without a drive letter fails here.
    EXPECT_EQ(path.substr(1, 2), ":\\") << path;
}

TEST(ProcessImageContract, AProcessThatIsNotThereCannotBeAsked) {
    for (const std::uint32_t id : {0u, 0x7FFFFFF0u}) {
        std::string path = "kept";
        EXPECT_FALSE(GetProcessImagePath(id, &path)) << id;
        EXPECT_EQ(path, "kept");
    }
}

// The integrity level behind a window in front decides whether Vennik's
// messages can reach it at all.
bool IsALevel(std::uint32_t rid) {
    // Only exact matches count: 0x2000 is a level, 0x2001 is not.
    for (const std::uint32_t level : {0x0000u, 0x1000u, 0x2000u, 0x2100u, 0x3000u, 0x4000u, 0x5000u}) {
        if (rid == level) return true;
    }
    return false;
}

TEST(ProcessIntegrityContract, OurProcessHasALevelAndTheTaskbarsIsNoLowerThanOurs) {
    // This start value is no level in IsALevel's list, so a call that reports success without
    // writing anything is caught.
    std::uint32_t ours = 0xDEADu;
    ASSERT_TRUE(GetProcessIntegrityLevel(GetCurrentProcessId(), &ours));
    EXPECT_TRUE(IsALevel(ours)) << std::hex << ours;
    // Windows starts the user's programs at medium (0x2000), and at high (0x3000)
    // when run as administrator; Wine 8 and Wine 10 answer high for every process
    // (its token is an elevated administrator's), the simulated desktop medium.
    EXPECT_GE(ours, 0x2000u) << std::hex << ours;
    EXPECT_LE(ours, 0x3000u) << std::hex << ours;
    // Looked up only after the checks of our own level, so those run on a desktop without a
    // taskbar too.
    const Hwnd taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    if (taskbar == kNoWindow) GTEST_SKIP() << "no taskbar window (\"Shell_TrayWnd\") on this desktop";
    std::uint32_t process = 0;
    GetWindowThreadProcessId(taskbar, &process);
    std::uint32_t shell = 0xDEADu;
    ASSERT_TRUE(GetProcessIntegrityLevel(process, &shell));
    // Explorer runs at medium on Windows, as a user's program does; Wine's (8 and
    // 10) at high, as every process there.
    EXPECT_EQ(shell, ours) << std::hex << shell << " vs " << ours;
}

TEST(ProcessIntegrityContract, AProcessThatIsNotThereHasNoLevel) {
    for (const std::uint32_t id : {0u, 0x7FFFFFF0u}) {
        std::uint32_t rid = 0x1234u;
        EXPECT_FALSE(GetProcessIntegrityLevel(id, &rid)) << id;
        EXPECT_EQ(rid, 0x1234u);
    }
}

}  // namespace
}  // namespace contract
