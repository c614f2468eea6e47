#pragma once

#include <QString>

#include <functional>

namespace kel {

class Program;

// The help commands of the program: the manual pages in the help window,
// context help by board family, and the two pages of the maker's web site in
// the user's web browser. The windows are behind hooks, so the rules here run
// and are tested without them.
class HelpDesk {
public:
    explicit HelpDesk(Program& program) : program_(program) {}

    // The address the help window opens when it is created: the program
    // folder followed by a page path beginning with "/website/".
    QString BrowserURL;

    // Closes the help window when it is open and creates it again; the new
    // window opens BrowserURL.
    std::function<void()> recreateBrowser;
    // ShellOpen: has the system open a web address with its default
    // application; failures are ignored.
    std::function<void(const QString& target)> shellOpen;

    // Sets BrowserURL to the program folder & pagePath and shows it in a new
    // help window.
    void ShowHelpPage(const QString& pagePath);
    // F1: the board family's development chapter at the topic's anchor;
    // nothing for the terminal type.
    void ContextHelp(const QString& topic);

    // "KEL &Live website" and "Live &prices && ordering": the on-line
    // question, then the page in the web browser.
    void OpenLiveWebsite();
    void OpenPricesAndOrdering();

private:
    // The on-line question with `title`, then ShellOpen of `address`. An
    // address that is not set, or not a web address, is explained instead.
    void OpenOnline(const QString& title, const QString& address, const QString& setting);

    Program& program_;
};

}  // namespace kel
