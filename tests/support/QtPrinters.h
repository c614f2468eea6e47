/*
 * Overloads sit in the global namespace beside the Qt types, so GoogleTest finds them through
 * argument-dependent lookup.
 */
#pragma once

// Lets GoogleTest print Qt strings readably in failure messages.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// Bytes outside the listed punctuation, letters and digits print percent-encoded: a carriage
// return shows as %0D and a percent sign as %25.
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '"'
        << QString::fromLatin1(b.toPercentEncoding(" !#$&'()*+,/:;=?@[]<>{}|^`~\"\\")).toStdString()
        << '"';
}

inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (int i = 0; i < l.size(); ++i) {
        if (i) *os << ", ";
        PrintTo(l[i], os);
    }
    *os << '}';
}
