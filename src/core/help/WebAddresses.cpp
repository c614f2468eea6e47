/*
 * Reads the user's web addresses from the settings file, builds the ordering page's address and
 * tests whether an address is fit for a browser.
 */
#include "core/help/WebAddresses.h"

#include "core/base/IniFile.h"

#include <QUrl>

namespace kel {

WebAddresses ReadWebAddresses(const QString& settingsFilePath) {
    IniFile ini;
    ini.Load(settingsFilePath);
    WebAddresses addresses;
    addresses.Website = ini.Value(kWebAddressesSection, kWebsiteKey).trimmed();
    addresses.WizardDownload = ini.Value(kWebAddressesSection, kWizardDownloadKey).trimmed();
    addresses.ExplorerSeller = ini.Value(kWebAddressesSection, kExplorerSellerKey).trimmed();
    return addresses;
}

QString OrderingPageAddress(const QString& website) {
    // Every trailing slash goes, since kOrderingPagePath begins with one: "host//" becomes
    // "host/orderingmc4/system/index.html".
    QString base = website;
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base + kOrderingPagePath;
}

bool IsWebAddress(const QString& address) {
    // StrictMode makes malformed text invalid instead of repairing it.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

}  // namespace kel
