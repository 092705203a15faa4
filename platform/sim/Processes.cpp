// Processes.cpp: process and thread ids of the simulated programs, and the
// session's named objects.
//
// Every program is one process with one GUI thread. The ids are derived from
// the program, so they are stable for the desktop's life and never 0; like
// Windows' ids they are multiples of four, and a thread id is never a process id.
#include "platform/Platform.h"
#include "platform/sim/State.h"

namespace sim {

std::uint32_t ProcessIdOf(ProgramId program) { return 0x400u + 8u * static_cast<std::uint32_t>(program); }
std::uint32_t ThreadIdOf(ProgramId program) { return ProcessIdOf(program) + 4u; }

const Program* ProgramOfProcess(const State& s, std::uint32_t processId) {
    if (processId < 0x400u || (processId - 0x400u) % 8u != 0) return nullptr;
    const auto it = s.programs.find(static_cast<ProgramId>((processId - 0x400u) / 8u));
    return it == s.programs.end() ? nullptr : &it->second;
}

void Desktop::SetProgramFile(ProgramId program, std::string pathUtf8) {
    state_->programs[program].imagePath = std::move(pathUtf8);
}

void Desktop::RefuseProcessQuery(ProgramId program, bool refuse) { state_->programs[program].queryRefused = refuse; }

void Desktop::RefuseTokenQuery(ProgramId program, bool refuse) { state_->programs[program].tokenRefused = refuse; }

void Desktop::SetProgramIntegrity(ProgramId program, std::uint32_t rid) { state_->programs[program].integrity = rid; }


}  // namespace sim

namespace plat {

using sim::S;

std::uint32_t GetCurrentProcessId() { return sim::ProcessIdOf(S().current); }

bool GetProcessImagePath(std::uint32_t processId, std::string* pathUtf8) {
    const auto& s = S();
    const sim::Program* program = sim::ProgramOfProcess(s, processId);
    if (program == nullptr || program->queryRefused) return false;
    // Our program runs Vennik.exe from the program folder unless a test says otherwise.
    if (!program->imagePath.empty()) {
        *pathUtf8 = program->imagePath;
    } else if (processId == sim::ProcessIdOf(sim::kOurProgram)) {
        *pathUtf8 = s.programFolder + "\\Vennik.exe";
    } else {
        *pathUtf8 = "C:\\Program Files\\" + program->name + "\\" + program->name + ".exe";
    }
    return true;
}

bool GetProcessIntegrityLevel(std::uint32_t processId, std::uint32_t* rid) {
    const sim::Program* program = sim::ProgramOfProcess(S(), processId);
    if (program == nullptr || program->queryRefused || program->tokenRefused) return false;
    *rid = program->integrity;
    return true;
}

std::uint32_t GetWindowThreadProcessId(Hwnd hwnd, std::uint32_t* processId) {
    const sim::Window* w = S().Find(hwnd);
    if (processId != nullptr) *processId = w ? sim::ProcessIdOf(w->program) : 0;
    return w ? sim::ThreadIdOf(w->program) : 0;
}

// Named objects live while any program holds a handle to them; a name is
// found by every program of the desktop (one session).
Hmutex CreateMutexA(const char* name, bool* alreadyExisted) {
    auto& s = S();
    const std::string key = name ? name : "";
    bool existed = false;
    if (!key.empty()) {
        for (const auto& [raw, object] : s.kernelObjects) existed = existed || object.name == key;
    }
    if (alreadyExisted != nullptr) *alreadyExisted = existed;
    Hmutex h{sim::NewHandle()};
    s.kernelObjects[Raw(h)] = sim::KernelObject{key, s.current};
    return h;
}

bool CloseHandle(Hmutex h) {
    auto& s = S();
    auto it = s.kernelObjects.find(Raw(h));
    if (it == s.kernelObjects.end() || it->second.program != s.current) return false;
    s.kernelObjects.erase(it);
    return true;
}

}  // namespace plat
