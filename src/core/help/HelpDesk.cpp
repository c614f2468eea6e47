#include "core/help/HelpDesk.h"

#include "core/base/Program.h"
#include "core/help/HelpPages.h"
#include "core/help/WebAddresses.h"

namespace kel {

void HelpDesk::ShowHelpPage(const QString& pagePath) {
    BrowserURL = BrowserUrlFor(program_.derived.ProgramFolder, pagePath);
    if (recreateBrowser) recreateBrowser();
}

void HelpDesk::ContextHelp(const QString& topic) {
    const QString page = ContextHelpPage(program_.settings.ComputerType, topic);
    if (!page.isEmpty()) ShowHelpPage(page);
}

void HelpDesk::OpenLiveWebsite() {
    const WebAddresses addresses = ReadWebAddresses(program_.SettingsFilePath());
    OpenOnline(QStringLiteral("KEL live website"), addresses.Website, addresses.Website);
}

void HelpDesk::OpenPricesAndOrdering() {
    const WebAddresses addresses = ReadWebAddresses(program_.SettingsFilePath());
    const QString page =
        addresses.Website.isEmpty() ? QString() : OrderingPageAddress(addresses.Website);
    OpenOnline(QStringLiteral("Live prices & ordering"), page, addresses.Website);
}

void HelpDesk::OpenOnline(const QString& title, const QString& address, const QString& setting) {
    const QString where = QStringLiteral("Enter the address of the KEL web site as \"") +
                          kWebsiteKey + QStringLiteral("=\" in the section [") +
                          kWebAddressesSection + QStringLiteral("] of ") +
                          program_.SettingsFilePath() + QLatin1Char('.');
    if (setting.isEmpty()) {
        program_.Prompt().Inform(
            PromptIcon::Exclamation,
            QStringLiteral("No address is set for the KEL web site.") + QLatin1Char('\n') + where);
        return;
    }
    if (!IsWebAddress(address)) {
        program_.Prompt().Inform(
            PromptIcon::Exclamation,
            QStringLiteral("The KEL web site address ") + setting +
                QStringLiteral(" is not a web address (http:// or https://).") + QLatin1Char('\n') +
                where);
        return;
    }
    const PromptAnswer answer =
        program_.Prompt().Ask(title, PromptIcon::None, PromptButtons::OkCancel,
                              QStringLiteral("Make sure you are on line, then click OK"));
    if (answer == PromptAnswer::Ok && shellOpen) shellOpen(address);
}

}  // namespace kel
