#pragma once

#include <QString>
#include <QUrl>

namespace kel {

// The manual pages installed under the program folder's "website" folder, as
// the path that follows the program folder (it begins with "/website/").
inline const QString kManual4810Contents = QStringLiteral("/website/man4810f/ch0contents.htm");
inline const QString kManual7731Contents = QStringLiteral("/website/man7731/ch0contents.htm");
inline const QString kLatestInformationPage = QStringLiteral("/website/whatsnew.htm");
inline const QString kWebsiteOnDiskPage = QStringLiteral("/website/front.htm");
// The development-system chapter of each board's manual; context help opens
// it at the anchor of a topic.
inline const QString kDevelopmentChapter4810 = QStringLiteral("/website/man4810f/ch5.htm");
inline const QString kDevelopmentChapter7731 = QStringLiteral("/website/man7731/ch4kelpc.htm");

// The context-help topics: the anchors of the development-system chapters
// that F1 (or a Help button) in each working window opens.
namespace HelpTopic {
inline const QString EditorWindow = QStringLiteral("editorwindow");
inline const QString InteractiveWindow = QStringLiteral("interactivewindow");
inline const QString CompilationReportWindow = QStringLiteral("compilationreportwindow");
inline const QString IntercharacterDelay = QStringLiteral("intercharacter");
inline const QString PromFileUpload = QStringLiteral("promfileupload");
inline const QString ReflashKel4810F = QStringLiteral("reflashkel4810f");
inline const QString WordsWindow = QStringLiteral("definitions");
}  // namespace HelpTopic

// The page path context help opens for a topic with the given board type:
// the board family's development chapter followed by "#" and the topic (an
// empty topic leaves the anchor empty: the page opens at its top). Empty for
// the terminal type, which has no manual.
QString ContextHelpPage(const QString& computerType, const QString& topic);

// BrowserURL for a page: the program folder (its own separators kept)
// followed by the page path.
QString BrowserUrlFor(const QString& programFolder, const QString& pagePath);

// The address the help window navigates to for a BrowserURL: a local file
// address, with the part after "#" as its fragment. A BrowserURL that ends in
// "#" gives an empty (but present) fragment.
QUrl BrowserUrlToUrl(const QString& browserUrl);

}  // namespace kel
