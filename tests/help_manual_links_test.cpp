// Every link of the manual pages leads to a page and anchor that exists, and
// the pages the program opens carry the anchors of its help topics.
#include "core/help/HelpPages.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

using namespace kel;

namespace {

// Decodes the page as UTF-8. Its callers pass paths that the directory search or an isFile check
// has already found.
QString ReadPage(const QString& path) {
    return QString::fromUtf8(test::ReadFileBytes(path));
}

// The anchors a page defines: <a name="..."> and id="..." attributes.
QStringList AnchorsOf(const QString& html) {
    // The value may stand in single or double quotes and is the one captured group. The pattern is
    // static, so it is compiled once for all pages.
    static const QRegularExpression anchor(
        QStringLiteral(R"((?:\bname|\bid)\s*=\s*["']([^"']*)["'])"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (auto it = anchor.globalMatch(html); it.hasNext();) names << it.next().captured(1);
    return names;
}

// Every broken link below `root`, one line each: "page: link (reason)".
QStringList BrokenLinks(const QString& root) {
    // Takes src as well as href, so pictures and other embedded files are checked like links.
    static const QRegularExpression link(QStringLiteral(R"(\b(?:href|src)\s*=\s*["']([^"']*)["'])"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Resolved once, because the targets below are compared in canonical form. A root reached
    // through a symbolic link would otherwise never match them.
    const QString top = QDir(root).canonicalPath();
    QStringList broken;
    QDirIterator pages(root, {"*.htm", "*.html"}, QDir::Files, QDirIterator::Subdirectories);
    while (pages.hasNext()) {
        const QString page = pages.next();
        const QString html = ReadPage(page);
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            const QUrl url(target);
            const QString scheme = url.scheme().toLower();
            // Web and mail links are passed over, so the result does not depend on a network.
            if (scheme == "http" || scheme == "https" || scheme == "mailto") continue;
            // Cuts off the root and the slash after it: root "/t/website" has 10 characters, so
            // "/t/website/b/c.htm" becomes "b/c.htm". The root must therefore be given without a
            // slash at its end.
            const QString relative = page.mid(root.size() + 1) + ": " + target;
            // Any scheme still left, such as file, leads out of the manual, and an empty link
            // leads nowhere.
            if (!url.scheme().isEmpty() || target.isEmpty()) {
                broken << relative + " (not a page of the manual)";
                continue;
            }
            // A link that is only an anchor, like "#here", has an empty path and means the page
            // itself. Other paths start from the folder of the page that holds the link, not from
            // the root.
            const QString file =
                url.path().isEmpty() ? page : QFileInfo(page).absoluteDir().filePath(url.path());
            // canonicalFilePath is empty for a file that does not exist, and it resolves ".." and
            // symbolic links, which the check for links out of the manual needs. The isFile test
            // also turns down folders.
            const QString canonical = QFileInfo(file).canonicalFilePath();
            if (canonical.isEmpty() || !QFileInfo(canonical).isFile()) {
                broken << relative + " (no such page)";
                continue;
            }
            // The added slash keeps a neighbour such as "website2" from passing as part of
            // "website".
            if (!canonical.startsWith(top + "/")) {
                broken << relative + " (outside the manual)";
                continue;
            }
            // A bare "#" means the top of the page and needs no anchor. The anchors are read from
            // the target page, which may be another than the one with the link.
            if (url.hasFragment() && !url.fragment().isEmpty() &&
                !AnchorsOf(ReadPage(canonical)).contains(url.fragment()))
                broken << relative + " (no such anchor)";
        }
    }
    return broken;
}

// Joined from two neighbouring literals, so the macro has to be a string literal.
const QString kWebsite = QStringLiteral(KELPC_SOURCE_DATA "/website");

}  // namespace

TEST(ManualLinks, EveryLinkOfTheManualResolvesToAPageAndAnchor) {
    // Without this check a missing folder would yield no pages, hence no broken links, and the
    // test would pass.
    ASSERT_TRUE(QFileInfo(kWebsite).isDir());
    EXPECT_EQ(BrokenLinks(kWebsite), QStringList{});
}

// Gives the empty list expected above its meaning: one broken link for each of the four reasons
// must be reported, and the three good ones must not.
TEST(ManualLinks, TheCheckerFindsEachKindOfBrokenLink) {
    QTemporaryDir dir;
    const QString root = dir.path() + "/website";
    ASSERT_TRUE(test::WriteFileBytes(root + "/a.htm",
                                     "<a name=\"here\"></a>"
                                     "<a href=\"b/c.htm#there\">ok</a>"
                                     "<a href=\"#here\">ok</a>"
                                     "<a href='https://example.org/x'>web</a>"
                                     "<a href=\"missing.htm\">1</a>"
                                     "<a href=\"b/c.htm#nowhere\">2</a>"
                                     "<a href=\"../outside.htm\">3</a>"
                                     "<a href=\"file:///etc/passwd\">4</a>"));
    ASSERT_TRUE(test::WriteFileBytes(root + "/b/c.htm", "<h2 id=\"there\">x</h2>"));
    // This file has to exist. Otherwise the link to it would be reported as "no such page" and the
    // check for links out of the manual would go untested.
    ASSERT_TRUE(test::WriteFileBytes(dir.path() + "/outside.htm", "x"));
    // The four faults are all in a.htm, so they come out in the order of the text. Faults spread
    // over several pages would depend on the order of the directory search.
    EXPECT_EQ(BrokenLinks(root), (QStringList{
                                     "a.htm: missing.htm (no such page)",
                                     "a.htm: b/c.htm#nowhere (no such anchor)",
                                     "a.htm: ../outside.htm (outside the manual)",
                                     "a.htm: file:///etc/passwd (not a page of the manual)",
                                 }));
}

TEST(ManualLinks, ThePagesOfTheMenusAndEveryHelpTopicExist) {
    for (const QString& page :
         {kManual4810Contents, kManual7731Contents, kLatestInformationPage, kWebsiteOnDiskPage})
        EXPECT_TRUE(QFileInfo(KELPC_SOURCE_DATA + page).isFile()) << page.toStdString();
    const QStringList topics = {HelpTopic::EditorWindow,
                                HelpTopic::InteractiveWindow,
                                HelpTopic::CompilationReportWindow,
                                HelpTopic::IntercharacterDelay,
                                HelpTopic::PromFileUpload,
                                HelpTopic::ReflashKel4810F,
                                HelpTopic::WordsWindow};
    // Seven topics for two board families: every topic has to be an anchor in both manuals, even
    // if its name speaks of one board.
    for (const QString& type : {QString("4810ANS"), QString("7731Fig")}) {
        for (const QString& topic : topics) {
            const QString page = ContextHelpPage(type, topic);
            // The "#" is searched before the data folder is put in front, so a "#" in that
            // folder's name cannot be taken for the anchor.
            const int hash = page.indexOf('#');
            const QString file = KELPC_SOURCE_DATA + page.left(hash);
            ASSERT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
            EXPECT_TRUE(AnchorsOf(ReadPage(file)).contains(topic))
                << file.toStdString() << " #" << topic.toStdString();
        }
    }
}
