// The include layers of src/: a folder includes only folders below its own.
//
//   core/base          program state, settings, INI file, prompter, resolver
//   core/<subsystem>   link, compiler, editor, prom, words, help ...
//   core/app           start-up and the commands that span subsystems
//   gui/common         shared widgets
//   gui/<subsystem>    the windows of one subsystem
//   gui/app            the main window, which ties the subsystems together
//   kelc, main.cpp     the programs
//
// sim (kelsim) stands on core/base alone. Subsystem folders of one level may
// use each other, but never in a circle.
#include "support/TestPaths.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

struct Layer {
    int level = 0;
    bool subsystem = false;  // one of several folders sharing the level
};

// The layer of a folder below src/ ("core/base", "gui/editor", "sim", "kelc",
// "" for src/ itself); nothing for a folder the layers do not know.
std::optional<Layer> LayerOf(const QString& folder) {
    if (folder == QLatin1String("core/base")) return Layer{0, false};
    if (folder == QLatin1String("sim")) return Layer{1, false};
    if (folder == QLatin1String("core/app")) return Layer{2, false};
    if (folder == QLatin1String("gui/common")) return Layer{3, false};
    if (folder == QLatin1String("gui/app")) return Layer{5, false};
    if (folder == QLatin1String("kelc") || folder.isEmpty()) return Layer{6, false};
    const QStringList parts = folder.split(QLatin1Char('/'));
    if (parts.size() != 2) return std::nullopt;
    if (parts[0] == QLatin1String("core")) return Layer{1, true};
    if (parts[0] == QLatin1String("gui")) return Layer{4, true};
    return std::nullopt;
}

// Why `from` may not include `to`, or an empty text when it may. Sibling
// subsystems are allowed here; their circles are found over the whole tree.
QString IncludeFault(const QString& from, const QString& to) {
    if (from == to) return {};
    const auto a = LayerOf(from);
    const auto b = LayerOf(to);
    if (!a) return QStringLiteral("folder %1 has no layer").arg(from);
    if (!b) return QStringLiteral("folder %1 has no layer").arg(to);
    if (from == QLatin1String("sim") && to != QLatin1String("core/base"))
        return QStringLiteral("kelsim stands on core/base alone");
    if (to == QLatin1String("sim") && from != QLatin1String("kelc") && !from.isEmpty())
        return QStringLiteral("only the programs use the simulator");
    if (from == QLatin1String("kelc") && to.startsWith(QLatin1String("gui/")))
        return QStringLiteral("kelc runs without windows");
    if (b->level < a->level) return {};
    if (b->level == a->level && a->subsystem && b->subsystem) return {};
    return QStringLiteral("%1 is not below %2").arg(to, from);
}

// The folder an include names: "core/base/Program.h" -> "core/base",
// "sim/Board.h" -> "sim"; nothing for a header of no folder ("BuildPaths.h").
std::optional<QString> IncludedFolder(const QString& include) {
    const int slash = include.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return std::nullopt;
    return include.left(slash);
}

QString FolderOfFile(const QString& relativePath) {
    const int slash = relativePath.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : relativePath.left(slash);
}

struct IncludeEdge {
    QString file;  // relative to src/
    QString include;
};

QList<IncludeEdge> ProjectIncludes(const QString& sourceTree) {
    static const QRegularExpression includeLine(
        QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"), QRegularExpression::MultilineOption);
    QList<IncludeEdge> edges;
    QDirIterator it(sourceTree, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        const QString relative = path.mid(sourceTree.size() + 1);
        auto match = includeLine.globalMatch(text);
        while (match.hasNext()) edges.append({relative, match.next().captured(1)});
    }
    return edges;
}

// A circle among folders as "a -> b -> a", or an empty text when there is none.
QString FindCircle(const QHash<QString, QSet<QString>>& uses) {
    QHash<QString, int> state;  // 1 on the current path, 2 done
    QStringList path;
    std::function<QString(const QString&)> visit = [&](const QString& folder) -> QString {
        state[folder] = 1;
        path.append(folder);
        for (const QString& next : uses.value(folder)) {
            if (state.value(next) == 1) {
                QStringList circle = path.mid(path.indexOf(next));
                circle.append(next);
                return circle.join(QStringLiteral(" -> "));
            }
            if (state.value(next) == 0) {
                const QString found = visit(next);
                if (!found.isEmpty()) return found;
            }
        }
        path.removeLast();
        state[folder] = 2;
        return {};
    };
    QStringList folders = uses.keys();
    folders.sort();
    for (const QString& folder : folders) {
        if (state.value(folder) != 0) continue;
        const QString found = visit(folder);
        if (!found.isEmpty()) return found;
    }
    return {};
}

TEST(CodeLayers, TheRuleItself) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"core/base", "core/base", true},
        {"core/link", "core/base", true},
        {"core/base", "core/compiler", false},
        {"core/base", "core/app", false},
        {"core/compiler", "core/link", true},
        {"core/app", "core/editor", true},
        {"core/editor", "core/app", false},
        {"core/link", "gui/common", false},
        {"gui/common", "core/app", true},
        {"gui/common", "gui/editor", false},
        {"gui/editor", "gui/common", true},
        {"gui/editor", "gui/link", true},
        {"gui/editor", "gui/app", false},
        {"gui/app", "gui/editor", true},
        {"gui/app", "core/base", true},
        {"sim", "core/base", true},
        {"sim", "core/link", false},
        {"core/base", "sim", false},
        {"kelc", "core/app", true},
        {"kelc", "gui/app", false},
        {"", "gui/app", true},
        {"core/prom", "core/words", true},
        {"core", "core/base", false},
    };
    for (const Case& c : cases) {
        const QString fault = IncludeFault(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        EXPECT_EQ(fault.isEmpty(), c.allowed)
            << c.from << " includes " << c.to << ": " << fault.toStdString();
    }
}

TEST(CodeLayers, FindsACircleAndOnlyACircle) {
    QHash<QString, QSet<QString>> uses;
    uses[QStringLiteral("gui/editor")] = {QStringLiteral("gui/link")};
    uses[QStringLiteral("gui/compiler")] = {QStringLiteral("gui/link"),
                                            QStringLiteral("gui/editor")};
    EXPECT_EQ(FindCircle(uses), QString());
    uses[QStringLiteral("gui/link")] = {QStringLiteral("gui/compiler")};
    const QString circle = FindCircle(uses);
    EXPECT_TRUE(circle.contains(QLatin1String("gui/link -> gui/compiler"))) << circle.toStdString();
}

TEST(CodeLayers, EveryFileIncludesOnlyFoldersBelowItsOwn) {
    const QList<IncludeEdge> edges = ProjectIncludes(QStringLiteral(KELPC_SOURCE_TREE));
    ASSERT_GT(edges.size(), 100) << "the source tree was not found";
    QStringList faults;
    QHash<QString, QSet<QString>> siblingUses;
    for (const IncludeEdge& edge : edges) {
        const auto to = IncludedFolder(edge.include);
        if (!to) continue;
        const QString from = FolderOfFile(edge.file);
        const QString fault = IncludeFault(from, *to);
        if (!fault.isEmpty())
            faults.append(QStringLiteral("%1 includes %2: %3").arg(edge.file, edge.include, fault));
        else if (from != *to && LayerOf(from)->level == LayerOf(*to)->level)
            siblingUses[from].insert(*to);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    const QString circle = FindCircle(siblingUses);
    EXPECT_TRUE(circle.isEmpty()) << "subsystem folders include each other: "
                                  << circle.toStdString();
}

}  // namespace
