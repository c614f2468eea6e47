#pragma once

#include <QWidget>

namespace kel::gui {

class SourceTextEdit;

// The line numbers left of an editor window's text: one number per line
// (block), drawn only for the lines in view, so a key in a long file costs
// the repaint of the visible numbers and nothing more.
class LineNumberGutter : public QWidget {
    Q_OBJECT
public:
    explicit LineNumberGutter(SourceTextEdit* text);

    // The width the numbers need: as many digits as the last line's number
    // has, at least four, and a blank each side.
    int NeededWidth() const;
    QSize sizeHint() const override { return {NeededWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateWidth();
    void FollowText(const QRect& rect, int dy);
    void PlaceBesideText();

    SourceTextEdit* text_;
    int digits_ = 0;
};

}  // namespace kel::gui
