#include "storage/notebookedit.h"

#include <QList>
#include <QTest>

namespace {

// One edit with the units it writes.
struct Written
{
    NotebookEdit edit;
    QString text;
};

QString applied(QString text, const NotebookEdit &edit, const QString &added)
{
    return text.replace(edit.position, edit.removed, added);
}

QString original()
{
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QChar(u'a' + i % 26);
    return text;
}

} // namespace

Q_DECLARE_METATYPE(QList<Written>)

class TestNotebookEdit : public QObject
{
    Q_OBJECT

private slots:
    void spanAndOrder_data();
    void spanAndOrder();
};

void TestNotebookEdit::spanAndOrder_data()
{
    QTest::addColumn<QList<Written>>("edits");
    QTest::addColumn<bool>("apart");

    // Each edit counted in the text the ones before it leave (60 units at first).
    QTest::newRow("a note and the lines at the end")
        << QList<Written>{{{60, 0, 2}, "\n\n"}, {{5, 0, 6}, "NOTE\n\n"}} << true;
    QTest::newRow("the same undone")
        << QList<Written>{{{5, 6, 0}, ""}, {{52, 2, 0}, ""}} << true;
    QTest::newRow("in text order already")
        << QList<Written>{{{3, 2, 1}, "X"}, {{30, 0, 4}, "YYYY"}} << true;
    QTest::newRow("three, the last first")
        << QList<Written>{{{50, 1, 3}, "ccc"}, {{20, 4, 0}, ""}, {{2, 0, 2}, "aa"}} << true;
    QTest::newRow("an insert where an earlier one begins")
        << QList<Written>{{{10, 0, 3}, "one"}, {{10, 0, 3}, "two"}} << true;
    QTest::newRow("a removal ending where an insert begins")
        << QList<Written>{{{10, 0, 3}, "one"}, {{7, 3, 0}, ""}} << true;
    QTest::newRow("a removal reaching into an insert")
        << QList<Written>{{{10, 0, 4}, "four"}, {{8, 4, 0}, ""}} << false;
    QTest::newRow("a replacement inside an insert")
        << QList<Written>{{{10, 0, 6}, "sixsix"}, {{12, 2, 1}, "Z"}} << false;
}

void TestNotebookEdit::spanAndOrder()
{
    QFETCH(QList<Written>, edits);
    QFETCH(bool, apart);

    const QString before = original();
    QString after = before;
    QList<NotebookEdit> plain;
    for (const Written &written : edits) {
        after = applied(after, written.edit, written.text);
        plain.append(written.edit);
    }

    // The span holds every change: the text outside it is the same before and after, and
    // it starts and ends where an edit does.
    const std::optional<NotebookEdit> span = NotebookEdit::Spanning(plain);
    QVERIFY(span);
    QCOMPARE(after.size() - before.size(), qsizetype(span->growth()));
    QCOMPARE(after.first(span->position), before.first(span->position));
    QCOMPARE(after.sliced(span->position + span->added), before.sliced(span->removedEnd()));
    int first = plain.first().position;
    for (const NotebookEdit &edit : std::as_const(plain))
        first = std::min(first, edit.position);
    QCOMPARE(span->position, first);
    QVERIFY(!NotebookEdit::Spanning(QList<NotebookEdit>{plain.first(), NotebookEdit::Unknown()}));

    // In text order, each edit stands where the text after all of them has it: made with
    // the units the final text holds there, they make that text again.
    QList<NotebookEdit> sorted = plain;
    QCOMPARE(NotebookEdit::SortByPlace(sorted), apart);
    if (!apart)
        return;
    QString remade = before;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const NotebookEdit &edit = sorted.at(i);
        if (i > 0)
            QVERIFY(edit.position >= sorted.at(i - 1).position + sorted.at(i - 1).added);
        remade = applied(remade, edit, after.sliced(edit.position, edit.added));
    }
    QCOMPARE(remade, after);
    QCOMPARE(NotebookEdit::Spanning(sorted), span);
}

QTEST_GUILESS_MAIN(TestNotebookEdit)
#include "tst_notebookedit.moc"
