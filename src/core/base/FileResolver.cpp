#include "core/base/FileResolver.h"

#include "core/base/HostFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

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
    }
    out.components = host.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return out;
}

// The entry of `folder` that the component means, or empty.
QString FindEntry(const QString& folder, const QString& component) {
    if (component == QLatin1String(".") || component == QLatin1String("..")) return component;
    const QString exact = JoinPath(folder, component);
    if (QFileInfo::exists(exact)) return component;
    const QDir dir(folder);
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(component, Qt::CaseInsensitive) == 0) return entry;
    return {};
}

// Resolves the first `count` components; empty when one is missing.
QString ResolveComponents(const SplitName& split, int count) {
    QString path = split.start;
    for (int i = 0; i < count; ++i) {
        const QString entry = FindEntry(path, split.components[i]);
        if (entry.isEmpty()) return {};
        path = JoinPath(path, entry);
    }
    return path;
}

}  // namespace

QString ResolvePath(const QString& name, const QString& base) {
    if (name.trimmed().isEmpty()) return {};
    const SplitName split = Split(name, base);
    const QString path = ResolveComponents(split, split.components.size());
    if (path.isEmpty() || !QFileInfo::exists(path)) return {};
    return path;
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
