#pragma once

#include "core/link/ScreenSurface.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

class QLabel;
class QTimer;

namespace kel {
class Program;
class Link;
class Channel;
class TerminalScreen;
}  // namespace kel

namespace kel::gui {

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

private:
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
};

}  // namespace kel::gui
