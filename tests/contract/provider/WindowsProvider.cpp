// The accessible provider of the contract tests under Windows: the probe
// program accprobe (its path in VENNIK_ACCPROBE), started for each test and
// read through its standard output, one JSON line per event.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/contract/AccessibleProvider.h"
#include "tests/contract/WideText.h"

namespace contract {
namespace {

// The value of a key of a JSON line the probe wrote (a number or a plain string).
std::string Field(const std::string& line, const std::string& key) {
    const std::string tag = "\"" + key + "\":";
    const std::size_t at = line.find(tag);
    if (at == std::string::npos) return {};
    std::size_t begin = at + tag.size();
    if (begin < line.size() && line[begin] == '"') {
        const std::size_t end = line.find('"', begin + 1);
        return line.substr(begin + 1, end - begin - 1);
    }
    const std::size_t end = line.find_first_of(",}", begin);
    return line.substr(begin, end - begin);
}

class WindowsProvider final : public Provider {
public:
    ~WindowsProvider() override {
        if (process_) {
            // Our own probe, by its handle.
            if (!endByItself_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) TerminateProcess(process_, 1);
            CloseHandle(process_);
        }
        if (output_) CloseHandle(output_);
    }

    bool Start(const std::string& exe, const ProviderSetup& setup) {
        endByItself_ = setup.endByItself;
        std::wstring command = L"\"" + Wide(exe) + L"\" --shape " + Wide(setup.shape);
        if (!setup.hang.empty())
            command += L" --hang " + Wide(setup.hang) + L" --hang-ms " + std::to_wstring(setup.hangMs);
        if (setup.refusePress) command += L" --refuse-press";
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE write = nullptr;
        if (!CreatePipe(&output_, &write, &inherit, 0)) return false;
        SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = write;
        si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        PROCESS_INFORMATION pi{};
        const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
        CloseHandle(write);
        if (!started) return false;
        CloseHandle(pi.hThread);
        process_ = pi.hProcess;
        const std::string shown = WaitForLine("shown", 15000);
        if (shown.empty()) return false;
        window_ = static_cast<plat::Hwnd>(std::strtoull(Field(shown, "hwnd").c_str(), nullptr, 10));
        return window_ != plat::kNoWindow;
    }

    plat::Hwnd Window() const override { return window_; }

    std::vector<std::string> Pressed() override {
        Read();
        std::vector<std::string> out;
        for (const std::string& line : lines_)
            if (Field(line, "event") == "pressed") out.push_back(Field(line, "name"));
        return out;
    }

    void RemoveButtons() override {
        SendMessageW(reinterpret_cast<HWND>(plat::Raw(window_)), WM_APP + 1, 0, 0);
        EXPECT_FALSE(WaitForLine("removed", 5000).empty());
    }

    void Close() override {
        PostMessageW(reinterpret_cast<HWND>(plat::Raw(window_)), WM_CLOSE, 0, 0);
        EXPECT_EQ(WaitForSingleObject(process_, 10000), WAIT_OBJECT_0) << "the probe did not end";
    }

private:
    // Takes what the probe wrote so far, without waiting.
    void Read() {
        DWORD available = 0;
        while (PeekNamedPipe(output_, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            char buffer[4096];
            DWORD got = 0;
            if (!ReadFile(output_, buffer, available < sizeof buffer ? available : sizeof buffer, &got, nullptr) || got == 0)
                return;
            pending_.append(buffer, got);
            for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
                lines_.push_back(pending_.substr(0, end));
                pending_.erase(0, end + 1);
            }
        }
    }

    std::string WaitForLine(const std::string& event, DWORD ms) {
        const ULONGLONG deadline = GetTickCount64() + ms;
        for (;;) {
            Read();
            for (const std::string& line : lines_)
                if (Field(line, "event") == event) return line;
            if (GetTickCount64() >= deadline) return {};
            Sleep(10);
        }
    }

    HANDLE process_ = nullptr;
    HANDLE output_ = nullptr;
    plat::Hwnd window_{};
    bool endByItself_ = false;
    std::string pending_;
    std::vector<std::string> lines_;
};

}  // namespace

std::unique_ptr<Provider> StartProvider(const ProviderSetup& setup) {
    const char* exe = std::getenv("VENNIK_ACCPROBE");
    if (!exe || !*exe) return nullptr;
    auto provider = std::make_unique<WindowsProvider>();
    if (!provider->Start(exe, setup)) {
        ADD_FAILURE() << "accprobe did not start or show its window: " << exe;
        return nullptr;
    }
    return provider;
}

}  // namespace contract
