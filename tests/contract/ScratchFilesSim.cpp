// ScratchFilesSim.cpp: scratch files on the simulated desktop.
#include "platform/sim/Desktop.h"
#include "tests/contract/ScratchFiles.h"

namespace contract {

// The default desktop serves every contract test: a folder of its own for each.
std::string MakeScratchFolder() {
    static int made = 0;
    const std::string folder = sim::Desktop::Current().AppDataFolder() + "\\契約テスト-" + std::to_string(++made);
    sim::Desktop::Current().MakeFolder(folder);
    return folder;
}
void RemoveScratchFolder(const std::string&) {}
void MakeFolder(const std::string& pathUtf8) { sim::Desktop::Current().MakeFolder(pathUtf8); }
void PutFile(const std::string& pathUtf8, const std::string& bytes) {
    sim::Desktop::Current().WriteFile(pathUtf8, bytes);
}
void HoldFile(const std::string& pathUtf8) { sim::Desktop::Current().LockFile(pathUtf8, true); }
void ReleaseFile(const std::string& pathUtf8) { sim::Desktop::Current().LockFile(pathUtf8, false); }

std::string MakeScratchRegistryKey() {
    static int made = 0;
    return "Software\\VennikContract\\" + std::to_string(++made);
}
void RemoveScratchRegistryKey(const std::string&) {}

}  // namespace contract
