#pragma once

#include <QDialog>

namespace kel::gui {

// The common set-up of the connection dialogs: their window name and caption,
// modeless, and gone once closed (what they decide lives in the settings).
inline void SetUpModelessDialog(QDialog* dialog, const QString& name, const QString& caption) {
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    dialog->setModal(false);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
}

}  // namespace kel::gui
