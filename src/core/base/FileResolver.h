#pragma once

#include <QString>
#include <QStringList>

namespace kel {

// The one way the program turns a file name into a path on disk. Every file
// open and save goes through it.
//
// Names come from sources ("INCLUDE UTILS"), settings, captions and dialogs,
// often upper-cased, with "\" or "/" between folders. The file system is
// case-sensitive, so each component of the name is looked up in its folder:
// an exact match first, else the entry whose name differs only in letter case
// (when several do: the spelling upper-cased, else the first in code point
// order, so that with Twin/ and twin/ the choice never depends on the disk).
// The base folder itself is looked up the same way when it does not exist as
// written (a folder taken from an upper-cased file name). A relative name is taken from
// `base` when given, else from the current folder. Empty components (doubled
// separators) are skipped; "." and ".." keep their meaning.
//
//   ResolvePath("UTILS.KEL")           -> "utils.kel" when only that exists
//   ResolvePath("/HOME/ANN/MAIN.KEL")  -> "/home/ann/main.kel"
//   ResolveForWrite("/HOME/ANN/NEW.KEL") -> "/home/ann/NEW.KEL" (new file)

// The path of the existing file or folder the name means, with "/"
// separators; empty when nothing matches.
QString ResolvePath(const QString& name, const QString& base = {});

// The same, also telling when the name was ambiguous: at the first component
// that matched several entries differing only in letter case, every one of
// them (full paths, in code point order); empty when the name was plain.
struct Resolution {
    QString path;
    QStringList lookAlikes;
};
Resolution ResolveNamed(const QString& name, const QString& base = {});

// The path to write the named file to: the existing file when there is one
// (so a save goes back to the file that was opened), else the existing
// folders resolved as above followed by the last component as given. Empty
// when a folder on the way does not exist or the name has no file component.
QString ResolveForWrite(const QString& name, const QString& base = {});

// True when ResolvePath finds an existing file (not a folder).
bool FileExists(const QString& name, const QString& base = {});

}  // namespace kel
