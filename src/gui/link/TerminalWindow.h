#pragma once

#include "core/link/LineRecall.h"
#include "core/link/ScreenSurface.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

#include <optional>

class QAction;
class QLabel;
class QScrollBar;
class QTimer;

namespace kel {
class Program;
class Link;
class Channel;
class TerminalScreen;
}  // namespace kel

namespace kel::gui {

class RepaintPacer;

// What the terminal's keys reach outside the link: filled by whoever owns
// those windows (the editor table, the help browser).
struct TerminalKeyHooks {
    // Gives the current editor window the focus; false when there is none.
    std::function<bool()> focusCurrentEditor;
    // Opens the help topic of the given name.
    std::function<void(const QString& topic)> contextHelp;
};

// frmEmulator, "Interactive": paints the terminal screen model on a fixed
// pitch font, blinks its cursor and polls the channel on the 50 ms timer,
// and sends every key typed to the board (the board echoes).
//
// Beside those, what every terminal has: the wheel and the scroll bar bring
// back the lines kept by the screen's scrollback (new output returns to the
// bottom); the mouse selects text for copying (Ctrl+Shift+C, the context
// menu, the primary selection); Shift+Insert, Ctrl+Shift+V, the middle button
// and the context menu paste; Up and Down recall the lines sent before.
class TerminalWindow : public QWidget, public ScreenSurface {
    Q_OBJECT
public:
    TerminalWindow(Program& program, Link& link, Channel& channel, TerminalScreen& screen,
                   const TerminalKeyHooks* hooks, QWidget* parent = nullptr);
    ~TerminalWindow() override;

    QTimer* comInputTimer() const { return timer_; }
    QLabel* serialErrorLabel() const { return lblSerialError_; }
    QLabel* compilationLabel() const { return lblCompilation_; }
    QLabel* progressLabel() const { return lblProgress_; }
    const QImage& surfaceImage() const { return image_; }

    // The display font (the font command applies it); fixed pitch wanted.
    void ApplyDisplayFont(const QFont& font);
    // The font the screen is drawn with (the widget's own font is unused).
    const QFont& displayFont() const { return font_; }
    // Rebuilds the colours from the settings and redraws.
    void ApplyColours();
    QColor TerminalTextColour() const { return text_; }
    QColor TerminalBackColour() const { return back_; }
    // Takes the font and size measures into the screen model and redraws.
    void MeasureScreen();
    // Where the screen is drawn: the window less the scroll bar.
    QRect drawingArea() const;

    // --- scrollback ---
    QScrollBar* scrollBar() const { return scrollBar_; }
    // How many lines the view is moved up from the newest (0: at the bottom).
    int LinesBack() const { return linesBack_; }
    // Moves the view up (positive) or down, within the kept lines.
    void ScrollLines(int lines);

    // --- selection and the clipboard ---
    QAction* copyAction() const { return copyAction_; }
    QAction* pasteAction() const { return pasteAction_; }
    // The text selected with the mouse; empty when none.
    QString SelectedText() const;
    void CopySelection();
    // The text pasted by the middle button: the primary selection where the
    // system has one, else the last text selected in this window.
    QString PrimarySelectionText() const;
    // Sends text as if typed, line by line when it has line ends (one paste
    // at a time; none while a compilation reads the board's answers).
    void PasteText(const QString& text);
    void PasteClipboard();
    bool Pasting() const { return pasting_; }

    // The lines sent from this window, for Up and Down.
    const LineRecall& Recall() const { return recall_; }

    // ScreenSurface
    void ClearSurface() override;
    void DrawText(double x, double y, const QString& text) override;
    void DrawCursor(double x, double y, bool shown) override;

    void ShowSerialErrorLabel(bool shown);
    // One tick of ComInputTimer: blink, then draw what was received.
    void Tick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Paints again the strip of a text of that width drawn at (x, y).
    void UpdateCell(double x, double y, double width);

    // A place between two characters: the number of a line of the
    // scrollback (counted from the first line ever kept) and a column.
    struct Cell {
        qint64 line = 0;
        int column = 0;
        bool operator==(const Cell& o) const { return line == o.line && column == o.column; }
        bool operator!=(const Cell& o) const { return !(*this == o); }
    };
    // Number (in the scrollback's counting) of the line in the top row.
    int TopLineShown() const;
    Cell CellAt(const QPoint& pos) const;
    void ReturnToBottom();
    // Sets the scroll bar from the scrollback; paced, its painting may wait
    // for the pacer (new output growing the bar a line at a time), else it is
    // painted at once with anything that waited.
    void SyncScrollBar(bool paced = false);
    void SendTyped(const QString& keys);
    void SendRecalled(const std::optional<QString>& keys);
    void PaintSelection(QPainter& painter) const;

    Program& program_;
    Link& link_;
    Channel& channel_;
    TerminalScreen& screen_;
    const TerminalKeyHooks* hooks_;
    QTimer* timer_ = nullptr;
    QLabel* lblSerialError_ = nullptr;
    QLabel* lblCompilation_ = nullptr;
    QLabel* lblProgress_ = nullptr;
    QImage image_;
    QFont font_;
    QColor text_;
    QColor back_;
    double ascent_ = 0;
    QScrollBar* scrollBar_ = nullptr;
    RepaintPacer* scrollPacer_ = nullptr;
    int linesBack_ = 0;
    int wheelRest_ = 0;  // wheel turn not yet a whole line
    QAction* copyAction_ = nullptr;
    QAction* pasteAction_ = nullptr;
    bool selecting_ = false;
    bool hasSelection_ = false;
    Cell anchor_;
    Cell end_;
    QString lastSelection_;
    bool pasting_ = false;
    LineRecall recall_;
};

}  // namespace kel::gui
