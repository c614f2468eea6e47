#pragma once

// Reading printed PDF files back as text, with poppler's pdftotext.
#include <gtest/gtest.h>

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace kel::test {

// The text of each page as pdftotext -layout lays it out.
inline QStringList PdfPages(const QString& pdf) {
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    if (tool.isEmpty()) {
        ADD_FAILURE() << "pdftotext (poppler-utils) is not installed";
        return {};
    }
    QProcess process;
    process.start(tool, {"-layout", pdf, "-"});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

struct PdfWord {
    QString text;
    double x = 0;  // left edge, points from the page's left edge
    double y = 0;  // top edge, points from the page's top
};

// The words of each page with their positions (pdftotext -bbox).
inline QList<QList<PdfWord>> PdfWords(const QString& pdf) {
    QProcess process;
    process.start(QStandardPaths::findExecutable("pdftotext"), {"-bbox", pdf, "-"});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext -bbox failed";
        return {};
    }
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    QList<QList<PdfWord>> pages;
    static const QRegularExpression word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
    for (const QString& page : html.split("<page ").mid(1)) {
        QList<PdfWord> words;
        for (auto it = word.globalMatch(page); it.hasNext();) {
            const auto m = it.next();
            words.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
        }
        pages.append(words);
    }
    return pages;
}

// The page's lines that hold more than blanks, with blank runs collapsed
// (pdftotext's spacing between words is approximate).
inline QStringList PdfLines(const QString& page) {
    QStringList lines;
    for (const QString& line : page.split('\n'))
        if (!line.trimmed().isEmpty()) lines << line.simplified();
    return lines;
}

}  // namespace kel::test
