#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kel {
class CompileEngine;
class CompileReport;
class Link;
class Program;
}  // namespace kel

namespace kel::gui {

// What the PROMs dialogs work with: the program, the link and the compile
// engine of the main window, its report, the window they are placed over and
// the help.
struct PromContext {
    Program& program;
    Link& link;
    CompileEngine& engine;
    CompileReport& report;
    QWidget* mainWindow;
    std::function<void(const QString& topic)> contextHelp;
};

// The three items of the "&PROMs" menu. Each refuses in terminal mode.
void ShowPromUploadDialog(const PromContext& context);  // frmPROMUp
void RunPromDownload(const PromContext& context);       // file choice, then frmPROMDown
void ShowReflashDialog(const PromContext& context);     // frmReFlash

}  // namespace kel::gui
