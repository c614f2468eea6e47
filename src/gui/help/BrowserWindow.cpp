/*
 * Shows a manual page in a subwindow of the main window. The constructor builds the browser,
 * places the window and loads the page in one blocking call, with loading_ set around it. The
 * caption starts as busy and is changed by whichever comes first, PageLoaded on the browser's
 * signal or Tick on the timer.
 */
#include "gui/help/BrowserWindow.h"

#include "core/help/HelpPages.h"
#include "gui/editor/Twips.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace kel::gui {

namespace {

// The browser component: a page missing on disk is reported in the window
// itself, as a web browser would.
class PageBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    // Only a missing local HTML page gets the substitute text; a missing picture or style sheet
    // stays a null resource. The path is escaped because it is put into HTML.
    QVariant loadResource(int type, const QUrl& name) override {
        QVariant resource = QTextBrowser::loadResource(type, name);
        if (type == QTextDocument::HtmlResource && resource.isNull() && name.isLocalFile() &&
            !QFileInfo::exists(name.toLocalFile())) {
            return QStringLiteral(
                       "<html><body><h2>Page not found</h2><p>The page %1 is not "
                       "on this computer.</p></body></html>")
                .arg(name.toLocalFile().toHtmlEscaped());
        }
        return resource;
    }
};

}  // namespace

// main must not be null: its size, its DPI and its MDI area are all used here.
BrowserWindow::BrowserWindow(QWidget* main, const QString& browserUrl) {
    setObjectName(QStringLiteral("frmBrowser"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kBusyCaption);

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    // The browser keeps 100 twips free at the right and 50 at the bottom.
    layout->setContentsMargins(0, 0, TwipsToPixelsX(main, 100), TwipsToPixelsY(main, 50));
    browser_ = new PageBrowser(body);
    browser_->setObjectName(QStringLiteral("brwWebBrowser"));
    browser_->setOpenExternalLinks(true);  // web addresses go to the web browser
    layout->addWidget(browser_);
    auto* address = new QWidget(body);  // picAddress: kept, never shown
    address->setObjectName(QStringLiteral("picAddress"));
    address->hide();
    setWidget(body);

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("timTimer"));
    timer_->setInterval(5);
    connect(timer_, &QTimer::timeout, this, &BrowserWindow::Tick);
    connect(browser_, &QTextBrowser::sourceChanged, this, &BrowserWindow::PageLoaded);

    if (auto* area = main->findChild<QMdiArea*>()) area->addSubWindow(this);
    // Set after addSubWindow, which gives the window a place of its own. A main window of 1000 by
    // 800 gives left 180, top 8, width 810, height 560.
    setGeometry(qRound(main->width() * 0.18), qRound(main->height() * 0.01),
                qRound(main->width() * 0.81), qRound(main->height() * 0.70));

    if (!browserUrl.isEmpty()) {
        timer_->start();
        loading_ = true;
        browser_->setSource(BrowserUrlToUrl(browserUrl));
        loading_ = false;
    }
}

void BrowserWindow::Tick() {
    // Keeps the busy caption and the timer going should events be processed during the load.
    if (loading_) {
        setWindowTitle(kBusyCaption);
        return;
    }
    timer_->stop();
    setWindowTitle(kCaption);
}

// Also runs when a link leads to another page.
void BrowserWindow::PageLoaded() {
    setWindowTitle(kCaption);
}

}  // namespace kel::gui
