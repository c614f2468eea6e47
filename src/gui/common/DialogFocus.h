#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QApplication;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace kel::gui {

// Focus after a dialog, for every dialog of the program in one place: when a
// dialog opens it notes where the focus was (the widget, its MDI child window
// and its top-level window); when the dialog closes, that window is made
// active again, the child window brought back and the widget focused, so the
// keys typed next reach the window the command came from. What the command
// does after the dialog (hiding the focused widget, focusing another window)
// comes after this and wins. When the focus went to another window while the
// dialog was open (a modeless dialog's command showed another editor), only
// the top-level window is made active again. Without this a closing dialog
// can leave no window active at all, or the window system's choice.
class DialogFocus : public QObject {
    Q_OBJECT
public:
    // Installs the one watcher of `app` (again: the one installed).
    static DialogFocus& Install(QApplication& app);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DialogFocus(QApplication& app);
    // Where the focus was when one dialog opened.
    struct Origin {
        QPointer<QWidget> widget;
        QPointer<QWidget> window;
        QPointer<QMdiSubWindow> child;
        QPointer<QMdiArea> area;
        QPointer<QMdiSubWindow> activeChild;  // the area's active child then
        bool movedAway = false;
    };
    void Remember(QWidget* dialog);
    void Return(QWidget* dialog);
    void NoteFocusChange(QWidget* now);

    QHash<QWidget*, Origin> open_;
};

}  // namespace kel::gui
