// MessageBoxes.cpp: message boxes, answered by the test's handler or read by
// the user for a while as a real dialog.
#include "platform/Platform.h"
#include "platform/sim/State.h"

namespace sim {
namespace {

int DefaultAnswer(std::uint32_t flags) {
    switch (flags & 0xFu) {
        case 2: return 3;  // abort/retry/ignore: IDABORT
        case 3:
        case plat::kMbYesNo: return plat::kIdYes;
        case 5: return 4;  // retry/cancel: IDRETRY
        default: return plat::kIdOk;
    }
}

// The modal loop of a box the user reads for openMs: returns the answer, the
// user's or that of the button clicked meanwhile.
int RunMessageBox(State& s, std::size_t index, std::uint32_t openMs) {
    const MessageBoxCall call = s.messageBoxes[index];
    const plat::Hwnd dialog =
        s.BuildMessageBox(kOurProgram, call.captionUtf8, call.textUtf8, call.flags, call.owner).dialog;
    if (dialog == plat::kNoWindow) return 0;
    s.messageBoxes[index].dialog = dialog;
    auto answered = [&s, dialog] {
        const Window* w = s.Find(dialog);
        return !w || w->dialogResult.has_value();
    };
    const VTime deadline = s.DueIn(openMs);
    while (!answered() && s.elapsed < deadline) {
        plat::Message m;
        while (!answered() && plat::PeekMessageA(&m, true)) {
            if (m.message == plat::kWmQuit) {
                // As a dialog's loop: the box ends and leaves the quit for the program's loop.
                plat::PostQuitMessage(static_cast<int>(m.wParam));
                s.DestroyTree(dialog);
                return 0;
            }
            plat::DispatchMessageA(m);
        }
        if (answered()) break;
        s.Block(deadline, [&s, &answered] { return answered() || s.HasMessage(); }, "MessageBoxUtf8");
    }
    int answer = call.answer;
    if (const Window* w = s.Find(dialog); w && w->dialogResult) answer = *w->dialogResult;
    // EndDialog left the destruction for after the current message.
    s.programs[kOurProgram].deferred.clear();
    s.DestroyTree(dialog);
    return answer;
}

}  // namespace
}  // namespace sim

namespace plat {

using sim::S;

// A box answered at once has no window (differs from Windows). A box the user
// reads for a while is a real dialog of our program with its modal loop: our
// messages keep being dispatched until the user answers or one of its buttons
// is clicked.
int MessageBoxUtf8(Hwnd owner, std::string_view textUtf8, std::string_view captionUtf8, std::uint32_t flags) {
    auto& s = S();
    if (owner != kNoWindow && !s.Find(owner)) return 0;
    sim::MessageBoxCall call{owner, std::string(captionUtf8), std::string(textUtf8), flags, 0, s.Now()};
    call.answer = s.messageBoxHandler ? s.messageBoxHandler(call) : sim::DefaultAnswer(flags);
    std::size_t index = s.messageBoxes.size();
    s.messageBoxes.push_back(call);
    if (s.messageBoxOpenMs > 0) {
        int answer = sim::RunMessageBox(s, index, s.messageBoxOpenMs);
        sim::S().messageBoxes[index].answer = answer;
    }
    sim::S().messageBoxes[index].closedAt = sim::S().Now();
    return sim::S().messageBoxes[index].answer;
}

}  // namespace plat
