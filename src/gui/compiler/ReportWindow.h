#pragma once

#include "core/compiler/ReportGeometry.h"

#include <QColor>
#include <QHash>
#include <QMdiSubWindow>
#include <QPointer>

#include <functional>

class QAction;
class QListWidget;
class QMdiArea;
class QMenuBar;

namespace kel {
class CompileReport;
class Program;
}  // namespace kel

namespace kel::gui {

class RepaintPacer;

// frmStatus, "Compilation report": the list List1 (fixed-pitch font) of the
// report lines, kept against the top right of the main window's client area
// and growing with every line. The lines themselves live in the core
// CompileReport; this window shows them.
class ReportWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    ReportWindow(Program& program, CompileReport& report, QMdiArea* mdiArea);

    QListWidget* list() const { return list_; }
    QMenuBar* menuBar() const { return menuBar_; }
    // A menu item by its name ("mnuPPrint", "staOCText", ...), or null.
    QAction* action(const QString& objectName) const { return actions_.value(objectName); }

    // Connects a menu item to its command and enables it. Items without a
    // command (printing, the DOS window until their features wire them) stay
    // disabled.
    void SetCommand(const QString& objectName, std::function<void()> command);

    // --- hooks to other windows (all optional)
    std::function<void(const QString& topic)> contextHelp;  // F1
    std::function<void()> haltBoard;                        // F2
    std::function<void()> focusCurrentEditor;               // Tab
    // The colour dialog: an invalid colour means cancelled.
    std::function<QColor(const QString& title, const QColor& initial)> chooseColour;
    // The system beep after each line (the link's BeepUnlessQuiet).
    std::function<void()> beepUnlessQuiet;

    // Places the window and empties the list.
    void ResetReport();
    // Appends a line, resizing the window to show it.
    void AddReportLine(const QString& text);
    // How far the compilation is ("line n of m, 0:41 left") in the caption,
    // after its name; ResetReport takes it away.
    void ShowLineProgress(const QString& text);

    // Twips of this screen (1/1440 inch) in pixels and back.
    double TwipsToPixelsX(double twips) const;
    double TwipsToPixelsY(double twips) const;
    double PixelsToTwipsX(double pixels) const;
    double PixelsToTwipsY(double pixels) const;

    double ScrollbarAllowance() const { return scrollbarAllowance_; }

    // Pixels of the window that are not list rows: frame, title bar, menu
    // bar and the list's own frame.
    int ChromeHeight() const;
    // Pixels of one list row.
    int RowHeight() const;

    // Applies the report colours of the settings.
    void ApplyColours();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void ChooseReportColour(bool background);
    ReportRect CurrentRectTwips() const;
    // Places the window at the rect's left, top and width with the height
    // that shows `lines` rows, and keeps it against the client's right edge.
    void PlaceForLines(const ReportRect& rect, int lines);

    Program& program_;
    CompileReport& report_;
    QPointer<QMdiArea> mdi_;
    QMenuBar* menuBar_ = nullptr;
    QListWidget* list_ = nullptr;
    RepaintPacer* captionPacer_ = nullptr;
    QHash<QString, QAction*> actions_;
    double scrollbarAllowance_ = 0;
};

}  // namespace kel::gui
