#pragma once

#include <QString>

namespace kel {

// The addresses of the maker's web site and of where the two external
// programs are to be had. They are the user's to set, in the settings file's
// section "Web addresses"; the program ships with none, so it never sends
// anyone to a host it does not know to be the right one.
inline const QString kWebAddressesSection = QStringLiteral("Web addresses");
inline const QString kWebsiteKey = QStringLiteral("Website");
inline const QString kWizardDownloadKey = QStringLiteral("Harvest Wizard download");
inline const QString kExplorerSellerKey = QStringLiteral("Forth Explorer seller");

// The ordering page's path on the maker's web site.
inline const QString kOrderingPagePath = QStringLiteral("/orderingmc4/system/index.html");

struct WebAddresses {
    QString Website;         // base address of the maker's web site
    QString WizardDownload;  // the page the Harvest Wizard is downloaded from
    QString ExplorerSeller;  // the contact of Forth Explorer's seller
};

// The section's values as they stand in the settings file (blanks around
// them removed); missing keys are empty.
WebAddresses ReadWebAddresses(const QString& settingsFilePath);

// The ordering page on the web site at `website` (one "/" between them).
QString OrderingPageAddress(const QString& website);

// True for an http or https address with a host: what the on-line commands
// hand to the web browser.
bool IsWebAddress(const QString& address);

}  // namespace kel
