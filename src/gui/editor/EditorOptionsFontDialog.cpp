/*
 * Builds the display font dialog from a preset and reads its controls back as a FontChoice. Ask
 * runs it modally and returns a usable choice either way, so its callers need no case for a
 * cancel.
 */
#include "gui/editor/EditorOptionsFontDialog.h"

#include "core/editor/EditorOptions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QSpinBox>

#include <algorithm>

namespace kel::gui {

EditorOptionsFontDialog::EditorOptionsFontDialog(const FontChoice& preset, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmFonts"));
    setWindowTitle(QStringLiteral("Font"));
    name_ = new QFontComboBox(this);
    name_->setObjectName(QStringLiteral("cboFontName"));
    // The filter refills the list of fonts, so it comes before the current font is set.
    name_->setWritingSystem(QFontDatabase::Latin);
    name_->setCurrentFont(QFont(preset.name));
    // The name is kept as written even when this system has no such font
    // (the display then uses the closest one).
    name_->setEditText(preset.name);
    size_ = new QSpinBox(this);
    size_->setObjectName(QStringLiteral("txtFontSize"));
    size_->setRange(kSmallestFontSize, kLargestFontSize);
    // A stored size outside the range is moved to the nearer limit: with limits of 8 and 16, a
    // size of 20 shows as 16, and OK then returns 16.
    size_->setValue(std::clamp(preset.size, kSmallestFontSize, kLargestFontSize));
    bold_ = new QCheckBox(QStringLiteral("Bold"), this);
    bold_->setObjectName(QStringLiteral("chkBold"));
    bold_->setChecked(preset.bold);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Font:"), name_);
    form->addRow(QStringLiteral("Size:"), size_);
    form->addRow(QString(), bold_);
    form->addRow(buttons);
}

FontChoice EditorOptionsFontDialog::Choice() const {
    // The edit text is read rather than the current font, so a typed name this system lacks is
    // returned unchanged apart from outer blanks.
    return FontChoice{name_->currentText().trimmed(), bold_->isChecked(), size_->value()};
}

FontChoice EditorOptionsFontDialog::Ask(QWidget* parent, const FontChoice& preset) {
    EditorOptionsFontDialog dialog(preset, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.Choice() : preset;
}

}  // namespace kel::gui
