// TaskDialogTree.h: another program's task dialog on the simulated desktop,
// built as Windows builds one: "#32770" -> "DirectUIHWND" -> one
// "CtrlNotifySink" per button -> "Button". The sink passes its button's
// notification up to the dialog, which takes the id of the first click as its
// answer and hides, as a task dialog ends.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/sim/Desktop.h"

struct TaskDialogButton {
    std::string captionUtf8;
    int id = 0;
    std::uint32_t kind = plat::kBsPushButton;  // the low four bits of the style
};

struct TaskDialogTree {
    plat::Hwnd dialog{};
    plat::Hwnd host{};                  // "DirectUIHWND"
    std::vector<plat::Hwnd> sinks;      // "CtrlNotifySink", one per button, in order
    std::vector<plat::Hwnd> buttons;    // in the order given
    std::shared_ptr<std::optional<int>> answer = std::make_shared<std::optional<int>>();
};

inline TaskDialogTree ShowTaskDialog(sim::Desktop& desktop, sim::ProgramId program,
                                     const std::vector<TaskDialogButton>& buttons, bool inFront = true) {
    TaskDialogTree tree;
    sim::WindowSpec frame;
    frame.className = "#32770";
    frame.captionUtf8 = "確認";
    frame.style = plat::kWsPopup | plat::kWsVisible | plat::kWsCaption;
    frame.rect = {250, 250, 650, 430};
    frame.proc = [answer = tree.answer](plat::Hwnd h, plat::Msg m, plat::WParam w, plat::LParam l) -> plat::LResult {
        if (m == plat::kWmCommand && plat::HiWord(w) == plat::kBnClicked) {
            if (!*answer) {
                *answer = static_cast<int>(plat::LoWord(w));
                plat::ShowWindow(h, plat::kSwHide);
            }
            return 0;
        }
        return sim::Desktop::BuiltinProc(h, m, w, l);
    };
    tree.dialog = desktop.CreateWindowFor(program, frame);

    sim::WindowSpec host;
    host.className = "DirectUIHWND";
    host.style = plat::kWsChild | plat::kWsVisible;
    host.rect = {0, 0, 400, 180};
    host.parentOrOwner = tree.dialog;
    tree.host = desktop.CreateWindowFor(program, host);

    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const int left = 10 + 120 * static_cast<int>(i);
        sim::WindowSpec sink;
        sink.className = "CtrlNotifySink";
        sink.style = plat::kWsChild | plat::kWsVisible;
        sink.rect = {left, 130, left + 110, 160};
        sink.parentOrOwner = tree.host;
        sink.proc = [dialog = tree.dialog](plat::Hwnd h, plat::Msg m, plat::WParam w, plat::LParam l) -> plat::LResult {
            if (m == plat::kWmCommand) return plat::SendMessageA(dialog, m, w, l);
            return sim::Desktop::BuiltinProc(h, m, w, l);
        };
        tree.sinks.push_back(desktop.CreateWindowFor(program, sink));

        sim::WindowSpec button;
        button.className = "Button";
        button.captionUtf8 = buttons[i].captionUtf8;
        button.style = plat::kWsChild | plat::kWsVisible | buttons[i].kind;
        button.rect = {0, 0, 110, 30};
        button.parentOrOwner = tree.sinks.back();
        button.controlId = buttons[i].id;
        tree.buttons.push_back(desktop.CreateWindowFor(program, button));
    }
    if (inFront) desktop.BringToFront(tree.dialog);
    return tree;
}
