/*
 * Checks the message boxes of DesktopDialogs by answering them from within: which buttons they
 * show and which result each button gives. The calls under test return only once their box is
 * answered, so each test first queues a zero timer, then makes the call, and the timer fires in
 * the box's own event loop. What the callback records goes into locals of the test, which are
 * compared after the call returns.
 */
#include "app/freshdialogkeys.h"
#include "app/userdialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Answers the next modal message box by clicking the button with `caption`, after
// recording the captions of all its buttons.
void answerNextBox(const QString &caption, QStringList *captions, QString *title)
{
    // The pointers are copied into the callback, so the strings they point to must live until the
    // box is answered.
    QTimer::singleShot(0, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        *title = box->windowTitle();
        const QList<QAbstractButton *> buttons = box->buttons();
        for (QAbstractButton *button : buttons)
            captions->append(button->text());
        for (QAbstractButton *button : buttons) {
            if (button->text() == caption) {
                button->click();
                return;
            }
        }
        // No button has the caption: closing the box lets the waiting call return, so the test can
        // fail on its checks instead of hanging.
        box->reject();
    });
}

} // namespace

class TestUserDialogs : public QObject
{
    Q_OBJECT

private slots:
    void askAnswers_data();
    void askAnswers();
    void closeWithoutSavingOffersToStay_data();
    void closeWithoutSavingOffersToStay();
    void keysTypedAsTheQuestionAppearsAreDropped();
};

void TestUserDialogs::askAnswers_data()
{
    QTest::addColumn<QString>("click");
    QTest::addColumn<Answer>("result");
    QTest::newRow("yes") << QString::fromUtf8("Áno") << Answer::Yes;
    QTest::newRow("no") << QString("Nie") << Answer::No;
}

void TestUserDialogs::askAnswers()
{
    QFETCH(QString, click);
    QFETCH(Answer, result);

    DesktopDialogs dialogs;
    QStringList captions;
    QString title;
    answerNextBox(click, &captions, &title);
    QCOMPARE(dialogs.ask(nullptr, "Reload Notebook?", "Sure?"), result);
    QCOMPARE(title, QString("Reload Notebook?"));
    QCOMPARE(captions.size(), 2);
    QVERIFY(captions.contains(QString::fromUtf8("Áno")));
    QVERIFY(captions.contains(QString("Nie")));
}

void TestUserDialogs::closeWithoutSavingOffersToStay_data()
{
    QTest::addColumn<QString>("click");
    QTest::addColumn<bool>("closes");
    QTest::newRow("stay") << QString::fromUtf8("Zostať v programe") << false;
    QTest::newRow("close anyway") << QString::fromUtf8("Zavrieť bez uloženia") << true;
}

void TestUserDialogs::closeWithoutSavingOffersToStay()
{
    QFETCH(QString, click);
    QFETCH(bool, closes);

    DesktopDialogs dialogs;
    QStringList captions;
    QString title;
    answerNextBox(click, &captions, &title);
    QCOMPARE(dialogs.closeWithoutSaving(nullptr, "disk full"), closes);
    QCOMPARE(captions.size(), 2);
}

// The user types on as the question appears: Enter and Space, which would answer it, are
// dropped; the answer the user then gives once it could be read is the one taken.
void TestUserDialogs::keysTypedAsTheQuestionAppearsAreDropped()
{
    DesktopDialogs dialogs;
    bool typed = false;
    QTimer::singleShot(0, [&typed] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        typed = true;
        QWidget *focus = QApplication::focusWidget();
        // Space presses the button that has the focus, so it goes to the focused widget if that is
        // in the box, otherwise to the box itself.
        QTest::keyClick(focus && focus->window() == box ? focus : box, Qt::Key_Space);
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Enter);
        // Waits 200 ms past the grace period before clicking. With the box as context, the click
        // is cancelled if the box is destroyed earlier.
        QTimer::singleShot(FreshDialogKeys::GraceMs + 200, box, [box] {
            for (QAbstractButton *button : qobject_cast<QMessageBox *>(box)->buttons()) {
                if (button->text() == QString("Nie"))
                    button->click();
            }
        });
    });
    QCOMPARE(dialogs.ask(nullptr, "Znovu", "Sure?"), Answer::No);
    // Shows that the keys were really sent, so the answer above was given in spite of them.
    QVERIFY(typed);
}

QTEST_MAIN(TestUserDialogs)
#include "tst_userdialogs.moc"
