// ContractFixture.cpp: the recording window of the contract tests.
#include "tests/contract/ContractFixture.h"

#include <algorithm>

namespace contract {
namespace {

// These live outside the fixture because the window procedure is a plain function with no test
// object to reach. SetUp empties them for each test.
std::vector<Received> gLog;
std::vector<void*> gCreateData;
std::vector<plat::Rect> gPainted;

bool Recorded(plat::Msg m) {
    return m == plat::kWmTimer || m == plat::kWmPaint ||
           m == plat::kWmCommand || m == plat::kWmLButtonDown || m == plat::kWmLButtonUp ||
           m >= plat::kWmUser;
}

plat::LResult RecordingProc(plat::Hwnd hwnd, plat::Msg msg, plat::WParam wParam, plat::LParam lParam) {
    if (Recorded(msg)) gLog.push_back({hwnd, msg, wParam, lParam});
    // Both messages carry the creation data, so a window that is created normally adds two
    // entries.
    if (msg == plat::kWmNcCreate || msg == plat::kWmCreate) gCreateData.push_back(plat::CreateMessageUserData(lParam));
    switch (msg) {
    case plat::kWmPaint: {
        plat::PaintSession ps;
        // BeginPaint also clears the window's dirty region. Without it WM_PAINT would keep coming
        // and Pump would never run out of messages.
        if (plat::BeginPaint(hwnd, &ps)) {
            gPainted.push_back(ps.dirty);
            plat::EndPaint(hwnd, &ps);
        }
        return 0;
    }
    default:
        // A wParam of 5 is answered with 1005. Messages from kWmUser + 0x100 on are logged too,
        // but get the default handling.
        if (msg >= plat::kWmUser && msg < plat::kWmUser + 0x100) return UserAnswer(wParam);
        break;
    }
    return plat::DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

void SeamTest::SetUp() {
    ASSERT_TRUE(plat::RegisterWindowClass(kTestClass, RecordingProc));
    ASSERT_TRUE(plat::RegisterWindowClass(kOtherClass, RecordingProc));
    // Pumping comes before the clearing, because messages still waiting would be logged as they
    // are dispatched.
    Pump();
    gLog.clear();
    gCreateData.clear();
    gPainted.clear();
}

void SeamTest::TearDown() {
    // Children die with their parents: destroy the last made first.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if (plat::IsWindow(*it)) plat::DestroyWindow(*it);
    windows_.clear();
    // Nothing of this test may reach the next one, not even a quit.
    plat::Message m;
    // Messages are taken out but not dispatched, so no window procedure runs here.
    while (plat::PeekMessageA(&m, true)) {
    }
}

plat::Hwnd SeamTest::MakeWindow(std::uint32_t style, plat::Hwnd parentOrOwner, plat::Rect rect,
                                const char* captionUtf8, const char* className, std::uint32_t exStyle,
                                void* userData) {
    const plat::Hwnd h =
        plat::CreateWindowUtf8(exStyle, className, captionUtf8, style, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, parentOrOwner, userData);
    // An ASSERT needs a function returning void, so a failure is only noted here and the caller
    // goes on with kNoWindow.
    EXPECT_NE(h, plat::kNoWindow) << "window of class " << className;
    if (h != plat::kNoWindow) windows_.push_back(h);
    return h;
}

void SeamTest::Pump() {
    plat::Message m;
    while (plat::PeekMessageA(&m, true)) {
        // A quit is dropped, not obeyed, so that whatever is queued behind it still gets
        // dispatched.
        if (m.message == plat::kWmQuit) continue;
        plat::TranslateMessage(m);
        plat::DispatchMessageA(m);
    }
}

std::vector<Received>& SeamTest::Log() { return gLog; }
std::vector<void*>& SeamTest::CreateData() { return gCreateData; }
std::vector<plat::Rect>& SeamTest::Painted() { return gPainted; }

std::vector<plat::Msg> SeamTest::LoggedMessages(plat::Hwnd hwnd) {
    std::vector<plat::Msg> out;
    for (const Received& r : gLog)
        if (r.hwnd == hwnd) out.push_back(r.message);
    return out;
}

// In code page 932 this character is the two bytes 82 CD. Under a UTF-8 code page it would be E3
// 81 AF, and where it has no counterpart the conversion itself fails.
bool AnsiCodePageIs932() {
    std::string ansi;
    return plat::Utf8ToAnsi("は", &ansi) && ansi == "\x82\xCD";
}

std::string Bytes(std::initializer_list<unsigned char> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace contract
