#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QFontComboBox;
class QSpinBox;

namespace kel::gui {

// A display font as the settings keep it.
struct FontChoice {
    QString name;
    bool bold = false;
    int size = 10;
};

// frmFonts: the display font dialog. Offers the fonts that write Latin text
// and only the sizes the editor can lay out (8 to 16 points).
class EditorOptionsFontDialog : public QDialog {
    Q_OBJECT
public:
    EditorOptionsFontDialog(const FontChoice& preset, QWidget* parent = nullptr);

    FontChoice Choice() const;
    QFontComboBox* nameBox() const { return name_; }
    QSpinBox* sizeBox() const { return size_; }
    QCheckBox* boldBox() const { return bold_; }

    // Shows the dialog; the preset comes back when it is cancelled.
    static FontChoice Ask(QWidget* parent, const FontChoice& preset);

private:
    QFontComboBox* name_ = nullptr;
    QSpinBox* size_ = nullptr;
    QCheckBox* bold_ = nullptr;
};

}  // namespace kel::gui
