#pragma once

#include "core/base/Program.h"

#include <QMainWindow>

#include <functional>

class QMdiArea;

namespace kel::gui {

// What the windows of every subsystem may ask of the main window (frmMDI):
// the program state, the area that holds the child windows and a say in
// whether the program may close. gui/app's MainWindow is the one
// implementation; the subsystem folders below gui/app hold a MainFrame and
// never include the main window itself.
class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;

    virtual Program& program() = 0;
    virtual QMdiArea* mdiArea() const = 0;

    // A guard asked before the main window closes; false vetoes the close.
    using CloseGuard = std::function<bool()>;
    virtual void AddCloseGuard(CloseGuard guard) = 0;
};

}  // namespace kel::gui
