#include "gui/common/DialogFocus.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace kel::gui {

namespace {

const char* const kWatcherName = "dialogFocus";

QMdiSubWindow* ChildWindowOf(QWidget* widget) {
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget())
        if (auto* child = qobject_cast<QMdiSubWindow*>(w)) return child;
    return nullptr;
}

QMdiArea* AreaOf(QMdiSubWindow* child) {
    return child ? child->mdiArea() : nullptr;
}

}  // namespace

DialogFocus::DialogFocus(QApplication& app) : QObject(&app) {
    setObjectName(QString::fromLatin1(kWatcherName));
    app.installEventFilter(this);
    connect(&app, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { NoteFocusChange(now); });
}

DialogFocus& DialogFocus::Install(QApplication& app) {
    if (auto* watcher = app.findChild<DialogFocus*>(QString::fromLatin1(kWatcherName),
                                                    Qt::FindDirectChildrenOnly))
        return *watcher;
    return *new DialogFocus(app);
}

bool DialogFocus::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide) return false;
    // The window system hides a dialog with its minimised parent; it has not
    // closed.
    if (type == QEvent::Hide && event->spontaneous()) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow()) return false;
    if (type == QEvent::Show)
        Remember(dialog);
    else
        Return(dialog);
    return false;
}

void DialogFocus::Remember(QWidget* dialog) {
    if (open_.contains(dialog)) return;
    Origin origin;
    origin.widget = QApplication::focusWidget();
    if (origin.widget && dialog->isAncestorOf(origin.widget)) origin.widget = nullptr;
    // A dialog opened right after another one closed, before the window
    // system made the window active again: its focus widget is the place.
    QWidget* parent = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (!origin.widget && parent) origin.widget = parent->focusWidget();
    origin.window = origin.widget ? origin.widget->window() : parent;
    if (!origin.window) return;
    origin.child = ChildWindowOf(origin.widget);
    origin.area = AreaOf(origin.child);
    if (origin.area) origin.activeChild = origin.area->activeSubWindow();
    open_.insert(dialog, origin);
    // Forgotten when the dialog goes without being hidden first.
    connect(dialog, &QObject::destroyed, this, [this, dialog] { open_.remove(dialog); });
}

void DialogFocus::NoteFocusChange(QWidget* now) {
    if (!now) return;
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        QWidget* dialog = it.key();
        if (dialog->isAncestorOf(now) || now == dialog) continue;
        // Into a dialog opened from this one: still this dialog's business.
        QWidget* top = now->window();
        if (top != it->window && open_.contains(top)) continue;
        if (now != it->widget) it->movedAway = true;
    }
}

void DialogFocus::Return(QWidget* dialog) {
    const auto found = open_.find(dialog);
    if (found == open_.end()) return;
    const Origin origin = *found;
    open_.erase(found);
    disconnect(dialog, &QObject::destroyed, this, nullptr);
    if (!origin.window || !origin.window->isVisible()) return;
    const bool childChanged = origin.area && origin.area->activeSubWindow() != origin.activeChild;
    if (!origin.movedAway && !childChanged) {
        if (origin.child && origin.area && origin.child->isVisible())
            origin.area->setActiveSubWindow(origin.child);
        if (origin.widget && origin.widget->isVisibleTo(origin.window) &&
            origin.widget->isEnabled())
            origin.widget->setFocus(Qt::OtherFocusReason);
    }
    // Another window of the program the user went to keeps its activation.
    // Asked again when the window is active already: an activation of the
    // dialog still on its way must not be the last word.
    QWidget* active = QApplication::activeWindow();
    if (!active || active == dialog || active == origin.window) origin.window->activateWindow();
}

}  // namespace kel::gui
