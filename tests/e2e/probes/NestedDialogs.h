// Dialogs whose buttons only the opt-in searches reach: a task dialog's window
// tree as Windows builds it, and a form with WinForms' owner-drawn buttons.
#pragma once

#include <string>
#include <vector>

namespace probe {

// dialogs taskdialog --caption C [--seconds S]
int TaskDialogTree(const std::vector<std::wstring>& args);
// dialogs winforms --caption C [--seconds S]
int WinFormsDialog(const std::vector<std::wstring>& args);

}  // namespace probe
