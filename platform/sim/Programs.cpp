// Programs.cpp: what other programs' windows do on their own: push buttons and
// message-box dialogs as Japanese Windows shows them.
#include "platform/Platform.h"
#include "platform/sim/State.h"

#include <utility>

namespace sim {
namespace {

constexpr std::uint32_t kBsDefPushButton = 0x1;
constexpr std::uint32_t kMbYesNoCancel = 3;
constexpr std::uint32_t kWsExDlgModalFrame = 0x1;
constexpr int kTextId = 0xFFFF;

std::vector<std::pair<int, const char*>> ButtonsOf(std::uint32_t type) {
    switch (type) {
        case plat::kMbOkCancel: return {{plat::kIdOk, "OK"}, {plat::kIdCancel, "キャンセル"}};
        case kMbYesNoCancel:
            return {{plat::kIdYes, "はい(&Y)"}, {plat::kIdNo, "いいえ(&N)"}, {plat::kIdCancel, "キャンセル"}};
        case plat::kMbYesNo: return {{plat::kIdYes, "はい(&Y)"}, {plat::kIdNo, "いいえ(&N)"}};
        default: return {{plat::kIdOk, "OK"}};
    }
}

bool HasButton(State& s, const Window& dialog, int id) {
    for (plat::Hwnd c : dialog.children) {
        const Window* w = s.Find(c);
        if (w && Upper(w->className) == "BUTTON" && w->controlId == id) return true;
    }
    return false;
}

}  // namespace

plat::LResult State::Builtin(plat::Hwnd h, plat::Msg m, plat::WParam w, plat::LParam l) {
    Window* win = Find(h);
    if (!win) return 0;
    std::string cls = Upper(win->className);
    if (cls == "BUTTON") {
        if (m == plat::kWmLButtonDown) {
            win->pressed = true;
            return 0;
        }
        if (m == plat::kWmLButtonUp) {
            if (!win->pressed) return 0;
            win->pressed = false;
            auto x = static_cast<std::int16_t>(plat::LoWord(static_cast<std::uintptr_t>(l)));
            auto y = static_cast<std::int16_t>(plat::HiWord(static_cast<std::uintptr_t>(l)));
            // Released over the button: a click, reported to the parent.
            if (x >= 0 && y >= 0 && x < win->Width() && y < win->Height() && win->parent != plat::kNoWindow) {
                plat::WParam command = static_cast<std::uint32_t>(win->controlId & 0xFFFF) | (plat::kBnClicked << 16);
                Send(win->parent, plat::kWmCommand, command, static_cast<plat::LParam>(plat::Raw(h)));
            }
            return 0;
        }
    } else if (cls == "#32770") {
        if (m == plat::kWmCommand) {
            int id = static_cast<int>(plat::LoWord(w));
            if (plat::HiWord(w) == plat::kBnClicked && HasButton(*this, *win, id)) EndDialog(h, id);
            return 0;
        }
        if (m == plat::kWmClose) {
            // The close box answers as Cancel; a box with OK alone answers OK; yes/no cannot be closed.
            if (HasButton(*this, *win, plat::kIdCancel)) {
                EndDialog(h, plat::kIdCancel);
            } else if (win->dialogButtons == plat::kMbOk) {
                EndDialog(h, plat::kIdOk);
            }
            return 0;
        }
    }
    return plat::DefWindowProcA(h, m, w, l);
}

// As EndDialog: the result is kept and the dialog hidden now; it is destroyed
// when its program next runs, as a modal loop ends after the current message.
void State::EndDialog(plat::Hwnd dialog, int result) {
    Window* w = Find(dialog);
    if (!w || w->dialogResult) return;
    w->dialogResult = result;
    SetPos(dialog, plat::kNoWindow, 0, 0, 0, 0,
           plat::kSwpHideWindow | plat::kSwpNoMove | plat::kSwpNoSize | plat::kSwpNoZOrder | plat::kSwpNoActivate);
    ProgramId program = w->program;
    programs[program].deferred.push_back([this, dialog] { DestroyTree(dialog); });
    dialogResults[plat::Raw(dialog)] = result;
}


// A message box as Japanese Windows shows it: a "#32770" dialog of `program`
// with its "Button" children and its text, shown and made the foreground
// window. Our program's boxes are built of the system's classes, which behave
// as the built-ins do.
MessageBoxDialog State::BuildMessageBox(ProgramId program, std::string_view captionUtf8, std::string_view textUtf8,
                                        std::uint32_t buttons, plat::Hwnd owner) {
    std::uint32_t type = buttons & 0xFu;
    auto list = ButtonsOf(type);
    int width = 320;
    int height = 140;
    plat::Rect rect{(screenWidth - width) / 2, (screenHeight - height) / 2, 0, 0};
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    auto make = [&](const char* cls, std::string_view caption, std::uint32_t style, plat::Rect r, plat::Hwnd parent,
                    int id, std::uint32_t exStyle) {
        return Create(program, exStyle, cls, ToAnsiLossy(caption), style, r, parent, nullptr, id, {});
    };

    MessageBoxDialog out;
    out.dialog = make("#32770", captionUtf8, plat::kWsPopup | plat::kWsCaption | plat::kWsSysMenu, rect, owner, 0,
                      kWsExDlgModalFrame);
    if (out.dialog == plat::kNoWindow) return out;
    Find(out.dialog)->dialogButtons = type;

    int x = width - 10 - 90 * static_cast<int>(list.size());
    bool first = true;
    for (auto& [id, caption] : list) {
        out.buttons.push_back(make("Button", caption,
                                   plat::kWsChild | plat::kWsVisible | (first ? kBsDefPushButton : 0),
                                   {x, height - 40, x + 80, height - 16}, out.dialog, id, 0));
        x += 90;
        first = false;
    }
    make("Static", textUtf8, plat::kWsChild | plat::kWsVisible, {20, 20, width - 20, 60}, out.dialog, kTextId, 0);
    RunAs asProgram(*this, program);
    Show(out.dialog, plat::kSwShowNormal);
    return out;
}

}  // namespace sim
