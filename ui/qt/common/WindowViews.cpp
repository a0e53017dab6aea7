/*
 * Registers a factory for each of five form names; the names must equal what the models'
 * formName() returns, or showWindow finds no view.
 */
#include "ui/qt/common/WindowViews.h"

#include "ui/qt/credits/CreditsView.h"
#include "ui/qt/chooser/DirectoryChooserView.h"
#include "ui/qt/modern/ModernChoicesWindowView.h"
#include "ui/qt/options/OptionsWindowView.h"
#include "ui/qt/restore/RestoreWindowView.h"
#include "ui/qt/common/QtDesktop.h"

namespace kestrim::gui {
namespace {

// The view of a model of type M, or none when the model is of another type.
template <typename View, typename M> QtDesktop::ViewFactory viewOf() {
    // The model's type is checked when the window is first shown, not at registration; a mismatch
    // gives null, and showWindow then shows nothing. The new view belongs to the owner widget.
    return [](WindowModel& window, QWidget* owner) -> QWidget* {
        auto* model = dynamic_cast<M*>(&window);
        return model ? new View(*model, owner) : nullptr;
    };
}

} // namespace

void addWindowViews(QtDesktop& desktop) {
    desktop.addView("frmOption", viewOf<OptionsWindowView, OptionsWindowModel>());
    desktop.addView("frmSelectdir", viewOf<DirectoryChooserView, DirectoryChooserModel>());
    desktop.addView("frmEgg", viewOf<CreditsView, CreditsWindowModel>());
    desktop.addView("frmModern", viewOf<ModernChoicesWindowView, ModernChoicesWindowModel>());
    desktop.addView("frmRestore", viewOf<RestoreWindowView, RestoreWindowModel>());
}

} // namespace kestrim::gui
