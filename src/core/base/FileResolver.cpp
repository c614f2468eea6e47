#include "core/base/FileResolver.h"

#include "core/base/HostFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace kel {

namespace {

struct SplitName {
    QString start;           // "/" for an absolute name, else the base folder
    QStringList components;  // non-empty components in order
};

SplitName Split(const QString& name, const QString& base) {
    const QString host = ToHostSeparators(name);
    SplitName out;
    if (host.startsWith(QLatin1Char('/'))) {
        out.start = QStringLiteral("/");
    } else {
        out.start = base.isEmpty() ? QDir::currentPath() : ToHostSeparators(base);
        // The base is often a folder taken from an upper-cased name (the
        // top-level file's); it is looked up like any other name.
        if (!base.isEmpty() && !QFileInfo(out.start).isDir()) {
            const QString real = ResolvePath(out.start);
            if (!real.isEmpty()) out.start = real;
        }
    }
    out.components = host.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return out;
}

// The entry of `folder` that the component means, or empty. Of several
// entries that differ only in letter case the spelling as written wins, then
// the spelling upper-cased, then the first in code point order; all of them
// go to `lookAlikes` then.
QString FindEntry(const QString& folder, const QString& component, QStringList* lookAlikes) {
    if (component == QLatin1String(".") || component == QLatin1String("..")) return component;
    const QDir dir(folder);
    QStringList matches;
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(component, Qt::CaseInsensitive) == 0) matches << entry;
    std::sort(matches.begin(), matches.end());
    QString chosen;
    if (QFileInfo::exists(JoinPath(folder, component)))
        chosen = component;
    else if (matches.contains(component.toUpper()))
        chosen = component.toUpper();
    else if (!matches.isEmpty())
        chosen = matches.first();
    if (matches.size() > 1 && lookAlikes && lookAlikes->isEmpty())
        for (const QString& m : matches) *lookAlikes << JoinPath(folder, m);
    return chosen;
}

// Resolves the first `count` components; empty when one is missing.
QString ResolveComponents(const SplitName& split, int count, QStringList* lookAlikes = nullptr) {
    QString path = split.start;
    for (int i = 0; i < count; ++i) {
        const QString entry = FindEntry(path, split.components[i], lookAlikes);
        if (entry.isEmpty()) return {};
        path = JoinPath(path, entry);
    }
    return path;
}

}  // namespace

Resolution ResolveNamed(const QString& name, const QString& base) {
    Resolution out;
    if (name.trimmed().isEmpty()) return out;
    const SplitName split = Split(name, base);
    const QString path = ResolveComponents(split, split.components.size(), &out.lookAlikes);
    if (path.isEmpty() || !QFileInfo::exists(path)) return Resolution{};
    out.path = path;
    return out;
}

QString ResolvePath(const QString& name, const QString& base) {
    return ResolveNamed(name, base).path;
}

QString ResolveForWrite(const QString& name, const QString& base) {
    if (name.trimmed().isEmpty()) return {};
    const SplitName split = Split(name, base);
    if (split.components.isEmpty()) return {};
    const QString existing = ResolvePath(name, base);
    if (!existing.isEmpty()) return QFileInfo(existing).isDir() ? QString() : existing;
    const QString folder = ResolveComponents(split, split.components.size() - 1);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return {};
    const QString last = split.components.last();
    if (last == QLatin1String(".") || last == QLatin1String("..")) return {};
    return JoinPath(folder, last);
}

bool FileExists(const QString& name, const QString& base) {
    const QString path = ResolvePath(name, base);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

}  // namespace kel
