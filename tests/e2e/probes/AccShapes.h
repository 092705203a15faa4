// AccShapes.h: the accessible trees of the accessibility probe (accprobe.cpp),
// in the shapes toolkits give them, as plain data: the probe serves them under
// Wine, and the contract tests' simulated provider serves the same on the
// simulated desktop.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace accshape {

struct Element {
    std::uint32_t role = 0;
    const char* nameUtf8 = "";
    std::uint32_t state = 0;
    plat::Rect client{};  // in the window's client coordinates
    bool object = false;  // an object of its own; otherwise a child id of its parent
    std::vector<Element> children;
};

// The probe's window: where it stands on the screen, its client size.
inline constexpr plat::Rect kWindowRect{300, 250, 660, 490};

// The shapes by name; null for a name that is none.
//   dialog   the dialog itself (role dialog) with a text and three buttons as
//            child ids: はい(&Y), いいえ(&N), キャンセル (unavailable)
//   objects  a client area holding a grouping that holds OK and キャンセル, each
//            an object of its own
//   page     a page (client, then document) with an OK button of its own, and a
//            dialog inside it (a subtree of role dialog) with a text, OK and
//            キャンセル as child ids
//   alert    an alert (role alert) with a text and OK as child ids
//   cut      a dialog whose first child is a frame holding a frame holding
//            はい(&Y), and whose second is OK as a child id: a walk that may go one
//            level deep leaves the frame's contents out and still reads OK
//   large    a main window's page and no dialog: 80 rows, each a grouping of
//            its own with five texts and an OK button as child ids (562
//            elements), more than a walk takes in
inline const Element* Find(std::string_view name) {
    using namespace plat;
    static const Element dialog{kRoleSystemDialog, "確認", 0, {0, 0, 360, 200}, true,
        {{kRoleSystemStaticText, "保存しますか?", 0, {20, 20, 340, 50}, false, {}},
         {kRoleSystemPushButton, "はい(&Y)", kStateSystemFocusable | kStateSystemDefault, {20, 130, 110, 160}, false, {}},
         {kRoleSystemPushButton, "いいえ(&N)", kStateSystemFocusable, {130, 130, 220, 160}, false, {}},
         {kRoleSystemPushButton, "キャンセル", kStateSystemUnavailable, {240, 130, 330, 160}, false, {}}}};
    static const Element objects{kRoleSystemClient, "", 0, {0, 0, 360, 200}, true,
        {{kRoleSystemGrouping, "", 0, {10, 110, 350, 170}, true,
          {{kRoleSystemPushButton, "OK", kStateSystemFocusable, {20, 130, 110, 160}, true, {}},
           {kRoleSystemPushButton, "キャンセル", kStateSystemFocusable, {130, 130, 220, 160}, true, {}}}}}};
    static const Element page{kRoleSystemClient, "ページ", 0, {0, 0, 360, 200}, true,
        {{kRoleSystemDocument, "ページ", 0, {0, 0, 360, 60}, true,
          {{kRoleSystemPushButton, "OK", kStateSystemFocusable, {20, 20, 110, 50}, true, {}}}},
         {kRoleSystemDialog, "確認", 0, {10, 70, 350, 190}, true,
          {{kRoleSystemStaticText, "続けますか?", 0, {20, 80, 340, 110}, false, {}},
           {kRoleSystemPushButton, "OK", kStateSystemFocusable, {20, 140, 110, 170}, false, {}},
           {kRoleSystemPushButton, "キャンセル", kStateSystemFocusable, {130, 140, 220, 170}, false, {}}}}}};
    static const Element alert{kRoleSystemAlert, "警告", 0, {0, 0, 360, 200}, true,
        {{kRoleSystemStaticText, "ディスクがいっぱいです", 0, {20, 20, 340, 50}, false, {}},
         {kRoleSystemPushButton, "OK", kStateSystemFocusable, {130, 130, 220, 160}, false, {}}}};
    static const Element cut{kRoleSystemDialog, "確認", 0, {0, 0, 360, 200}, true,
        {{kRoleSystemGrouping, "枠", 0, {10, 10, 350, 100}, true,
          {{kRoleSystemGrouping, "内枠", 0, {20, 20, 340, 90}, true,
            {{kRoleSystemPushButton, "はい(&Y)", kStateSystemFocusable, {30, 40, 120, 70}, true, {}}}}}},
         {kRoleSystemPushButton, "OK", kStateSystemFocusable, {130, 130, 220, 160}, false, {}}}};
    static const Element large = [] {
        Element page{kRoleSystemDocument, "ページ", 0, {0, 0, 360, 200}, true, {}};
        for (int row = 0; row < 80; ++row) {
            Element line{kRoleSystemGrouping, "行", 0, {0, 0, 360, 20}, true, {}};
            for (int cell = 0; cell < 5; ++cell) line.children.push_back({kRoleSystemStaticText, "セル", 0, {0, 0, 60, 20}, false, {}});
            line.children.push_back({kRoleSystemPushButton, "OK", kStateSystemFocusable, {300, 0, 360, 20}, false, {}});
            page.children.push_back(line);
        }
        return Element{kRoleSystemClient, "本体", 0, {0, 0, 360, 200}, true, {page}};
    }();
    if (name == "large") return &large;
    if (name == "dialog") return &dialog;
    if (name == "objects") return &objects;
    if (name == "page") return &page;
    if (name == "alert") return &alert;
    if (name == "cut") return &cut;
    return nullptr;
}

}  // namespace accshape
