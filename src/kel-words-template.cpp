// kel-words-template: makes a words database template from the text lists
// we keep under templates/ (run by the build):
//   kel-words-template OUT.MDB --words LIST... --suggestions LIST
#include "core/words/TemplateSource.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString output;
    QStringList wordLists, suggestionLists;
    QStringList* into = nullptr;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--words")) {
            into = &wordLists;
        } else if (arg == QLatin1String("--suggestions")) {
            into = &suggestionLists;
        } else if (into) {
            into->append(arg);
        } else if (output.isEmpty()) {
            output = arg;
        }
    }
    if (output.isEmpty() || wordLists.isEmpty()) {
        std::fputs("usage: kel-words-template OUT.MDB --words LIST... [--suggestions LIST...]\n",
                   stderr);
        return 2;
    }
    QVector<kel::TemplateWord> words;
    QVector<kel::TemplateSuggestion> rows;
    QString error;
    for (const QString& list : wordLists)
        if (!kel::ReadTemplateWords(list, words, &error)) break;
    // The error text carries a failure forward: the next stage runs while it is empty, so a list
    // that fails with a message leaves the database unwritten and ends with status 1.
    if (error.isEmpty())
        for (const QString& list : suggestionLists)
            if (!kel::ReadTemplateSuggestions(list, rows, &error)) break;
    if (error.isEmpty()) kel::WriteTemplateDatabase(output, words, rows, &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "kel-words-template: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
