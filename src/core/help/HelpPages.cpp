#include "core/help/HelpPages.h"

#include "core/base/BoardType.h"

namespace kel {

QString ContextHelpPage(const QString& computerType, const QString& topic) {
    if (IsKel4810(computerType)) return kDevelopmentChapter4810 + QLatin1Char('#') + topic;
    if (IsKel7731(computerType)) return kDevelopmentChapter7731 + QLatin1Char('#') + topic;
    return {};
}

QString BrowserUrlFor(const QString& programFolder, const QString& pagePath) {
    return programFolder + pagePath;
}

QUrl BrowserUrlToUrl(const QString& browserUrl) {
    // Only the page's own name may carry the anchor: a "#" in the program
    // folder is part of a folder name.
    const int hash =
        browserUrl.indexOf(QLatin1Char('#'), browserUrl.lastIndexOf(QLatin1Char('/')) + 1);
    const QString file = hash < 0 ? browserUrl : browserUrl.left(hash);
    QUrl url = QUrl::fromLocalFile(file);
    if (hash >= 0) url.setFragment(browserUrl.mid(hash + 1));
    return url;
}

}  // namespace kel
