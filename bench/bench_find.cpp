// Finding text in the 50 MB notebook: the search routine and the editor's find, each
// beside Qt's own case-insensitive search over the same text.
#include "benchharness.h"
#include "notebookgenerator.h"

#include "editing/ui/findinmemo.h"
#include "text/textsearch.h"
#include "storage/ui/editortext.h"
#include "storage/ui/notebookdocument.h"
#include "storage/textfile.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <cstdio>

namespace {

constexpr int Runs = 7;
constexpr quint32 Seed = 42;
constexpr qint64 TextBytes = 50 * NotebookGenerator::OneMB;

// Caret for the find-next case: the middle of the text; the match a little after it.
constexpr qsizetype FindNextDistance = 2000;

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QString text = TextFile::DecodeText(NotebookGenerator::text(TextBytes, Seed)).text;

    // Needles that occur nowhere: one short (its first letter a common one) and one word
    // long, both with letters that have diacritics.
    const QStringList absent = {QStringLiteral(u"a\u0161q"),
                                QStringLiteral(u"Nen\u00E1jdite\u013En\u00E9")};
    for (const QString &needle : absent) {
        if (text.indexOf(needle, 0, Qt::CaseInsensitive) >= 0) {
            std::printf("needle unexpectedly present: %s\n", qPrintable(needle));
            return 1;
        }
    }

    std::printf("text: %lld characters\n", qlonglong(text.size()));
    for (const QString &needle : absent) {
        const QByteArray name = "TextSearch::IndexOf, none, " + QByteArray::number(needle.size())
                                + " chars";
        qsizetype found = 0;
        const double caseMs = bench::fastestMs(Runs, [&] {
            found = TextSearch::IndexOf(text, needle, 0);
            bench::keep(found);
        });
        const double floorMs = bench::fastestMs(Runs, [&] {
            found = QStringView(text).indexOf(needle, 0, Qt::CaseInsensitive);
            bench::keep(found);
        });
        bench::report(name.constData(), caseMs, "QStringView::indexOf, insensitive", floorMs);
    }

    QPlainTextEdit memo;
    memo.resize(900, 700);
    memo.setPlainText(text);
    memo.show();
    QApplication::processEvents();
    NotebookDocument notebook(memo.document());
    const QString &shown = notebook.text().text();
    if (shown != text) {
        std::printf("editor text differs from the generated text\n");
        return 1;
    }

    for (const QString &needle : absent) {
        const QByteArray name = "FindInMemo, none (both passes), "
                                + QByteArray::number(needle.size()) + " chars";
        const double caseMs = bench::fastestMs(Runs, [&] {
            QTextCursor cursor(memo.document());
            cursor.setPosition(int(text.size() / 2));
            memo.setTextCursor(cursor);
            bench::keep(FindInMemo(&memo, notebook, needle, -1));
        });
        const double floorMs = bench::fastestMs(Runs, [&] {
            bench::keep(QStringView(text).indexOf(needle, 0, Qt::CaseInsensitive));
        });
        bench::report(name.constData(), caseMs, "QStringView::indexOf, insensitive", floorMs);
    }

    // Find next: the caret in the middle, the next match a little further on.
    const qsizetype caret = text.size() / 2;
    const qsizetype wordStart = text.indexOf(u' ', caret + FindNextDistance) + 1;
    const QString word = text.mid(wordStart, text.indexOf(u' ', wordStart) - wordStart).toUpper();
    const qsizetype expected = text.indexOf(word, caret + 1, Qt::CaseInsensitive);
    const double nextMs = bench::fastestMs(Runs, [&] {
        QTextCursor cursor(memo.document());
        cursor.setPosition(int(caret));
        memo.setTextCursor(cursor);
        FindInMemo(&memo, notebook, word, int(caret) + 1);
        QApplication::processEvents(); // the repaint belongs to what the user waits for
    });
    if (memo.textCursor().selectionStart() != expected) {
        std::printf("find next selected the wrong place\n");
        return 1;
    }
    // A find next is measured against the frame it has to fit in: the search itself over a
    // few thousand characters is next to nothing, the scrolling and repaint are the work.
    constexpr double FrameMs = 1000.0 / 60;
    const QByteArray nextName = "FindInMemo, find next (" + QByteArray::number(expected - caret)
                                + " chars on)";
    bench::report(nextName.constData(), nextMs, "one frame at 60 Hz", FrameMs);

    // After typing a letter the kept editor text takes in the change before the search;
    // beside it the whole copy of the document that this saves.
    const double editedMs = bench::fastestMs(Runs, [&] {
        QTextCursor cursor(memo.document());
        cursor.setPosition(int(caret));
        cursor.insertText(QStringLiteral("x"));
        memo.setTextCursor(cursor);
        FindInMemo(&memo, notebook, word, int(caret) + 1);
        QApplication::processEvents();
    });
    const double copyMs = bench::fastestMs(Runs, [&] {
        bench::keep(memo.document()->toRawText());
    });
    bench::report("FindInMemo, find next after typing", editedMs, "QTextDocument::toRawText",
                  copyMs);
    return 0;
}
