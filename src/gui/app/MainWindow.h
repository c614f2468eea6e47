#pragma once

#include "core/app/Program.h"

#include <QMainWindow>

class QMdiArea;

namespace kel::gui {

// frmMDI: the multiple-document main window that holds the editors, the
// terminal and the report window.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    QMdiArea* mdiArea() const { return mdi_; }
    Program& program() { return program_; }

private:
    Program program_;
    QMdiArea* mdi_ = nullptr;
};

} // namespace kel::gui
