// ScratchFiles.h: files and registry keys for the contract, made and removed
// the way each backend can (the seam itself makes and removes less). ScratchFilesSim.cpp writes into the
// simulated desktop; ScratchFilesWin32.cpp into the temporary folder.
#pragma once

#include <string>

namespace contract {

// A fresh, empty folder whose name holds non-ASCII characters; UTF-8, no
// trailing separator. Removed with everything in it by RemoveScratchFolder.
std::string MakeScratchFolder();
void RemoveScratchFolder(const std::string& folder);
// Makes a folder (its parent is there).
void MakeFolder(const std::string& pathUtf8);
// Creates or replaces the file with exactly these bytes.
void PutFile(const std::string& pathUtf8, const std::string& bytes);
// Opens the file for writing without sharing it until ReleaseFile, as an
// editor may hold it while it saves.
void HoldFile(const std::string& pathUtf8);
void ReleaseFile(const std::string& pathUtf8);

// A fresh key under HKEY_CURRENT_USER (its path below it, no leading
// separator), removed with everything in it by RemoveScratchRegistryKey.
std::string MakeScratchRegistryKey();
void RemoveScratchRegistryKey(const std::string& subKey);

}  // namespace contract
