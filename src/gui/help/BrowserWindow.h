#pragma once

#include <QMdiSubWindow>

class QTextBrowser;
class QTimer;

namespace kel::gui {

// frmBrowser: the help window inside the main window, showing one manual
// page in brwWebBrowser. It opens the BrowserURL it is given when created;
// a new page means a new window (see HelpHub).
class BrowserWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    // Placed in `main`'s MDI area by `main`'s size; opens `browserUrl` unless
    // it is empty.
    BrowserWindow(QWidget* main, const QString& browserUrl);

    QTextBrowser* browser() const { return browser_; }
    QTimer* timer() const { return timer_; }

    inline static const QString kBusyCaption = QStringLiteral("Working...");
    inline static const QString kCaption = QStringLiteral("KEL-PC for Windows help");

    // timTimer: while the page loads the caption says so; then the timer stops.
    void Tick();

private:
    void PageLoaded();

    QTextBrowser* browser_ = nullptr;
    QTimer* timer_ = nullptr;
    bool loading_ = false;
};

}  // namespace kel::gui
