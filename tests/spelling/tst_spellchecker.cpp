/*
 * Drives the whole main window as a user would, by keys and mouse clicks, and checks which words
 * get a spelling mark. Before each test a small notebook is written into a temporary working
 * folder, settings and personal words are removed, and a form is started and waited for until its
 * dictionaries are loaded. Tests then type a line, repaint until checking is finished and compare
 * the marked words, partly with the red pixels on screen as well. A restart replaces the form but
 * keeps folder and settings, which separates what is stored from what lasts only for the run.
 */
#include "app/editingwiring.h"
#include "app/mainform.h"
#include "app/mainmenus.h"
#include "app/panels/buttoncolumn.h"
#include "app/panels/topicpanel.h"
#include "app/spellingwiring.h"
#include "spelling/ui/spellchecker.h"
#include "storage/ui/notebookdocument.h"

#include "tests/app/scripteddialogs.h"
#include "tests/app/typetext.h"
#include "tests/testfiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <memory>

using TestKeys::typeText;

namespace {

// Stands in front of the section number in a heading and in a link: a section sign and three hard
// spaces.
const QString prefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");
const QString nbsp = QStringLiteral(u"\u00A0");

// The notebook's text, lines ended by '\n': an unknown word in the protected section
// "0" and one in an ordinary section.
QString notebookText()
{
    // Section 2 mixes correct Slovak and English, so with both dictionaries on it adds no marks.
    // Section 3 comes last, which is where typeLine() writes.
    return prefix + "0 O programe\nO programee.\n\n"
           + prefix + "1 Obsah\n  Druha....:#" + prefix + "2\n\n"
           + prefix + "2 Druha\nDnes je pekný deň, the weather is nice.\n\n"
           + prefix + "3 Tretia\nSlovoo v texte.\n";
}

QByteArray fileBytes(const QString &text)
{
    // Works on a copy, since replace() changes the string it is called on. "a\n" becomes the bytes
    // of "a\r\n".
    return QString(text).replace("\n", "\r\n").toUtf8();
}

bool isMarkRed(QRgb pixel)
{
    // Leaves room for blended edges: pure red (255, 0, 0) counts, while black text fails the first
    // condition and a white background the other two.
    return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

} // namespace

class TestSpellChecker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typedWordsMarked_data();
    void typedWordsMarked();
    void wordBeingTypedMarkedOnceLeft();
    void suggestionFromPopupIsOneUndoStep();
    void addedWordKeptAfterRestart();
    void ignoredWordOnlyForTheRun();
    void checkingOffRemovesEveryMark();
    void dictionariesChosenFromPopup();
    void noDictionaryInstalled();
    void brokenDictionaryNamedOthersWork();
    void notebookUnchangedByChecking();

private:
    // Looked up through the form on each call, because restart() destroys the form and a pointer
    // kept from before would dangle.
    QPlainTextEdit *editor() const { return m_form->memText(); }
    SpellingWiring *spelling() const { return m_form->editing()->spelling(); }
    void startForm();
    void restart();
    // Ctrl+End, Enter and `line` typed key by key, in the last (ordinary) section.
    void typeLine(const QString &line);
    // The words marked when the editor paints now.
    QStringList markedWords();
    // Red pixels of the marks in the viewport under the first `word` of the text; the
    // whole viewport for an empty word.
    int redPixelsUnder(const QString &word);
    // Opens the editor's popup with a right click on the first `word` of the text and
    // clicks its entry `caption`.
    void chooseFromPopup(const QString &word, const QString &caption);
    QStringList notebookFolderFiles() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
    // The form is given a pointer to this. Members are destroyed in reverse order, so standing
    // before m_form it outlives the form.
    ScriptedDialogs m_dialogs;
    std::unique_ptr<MainForm> m_form;
    // XDG_DATA_DIRS as it was before the first test. init() treats an empty value as not set.
    QByteArray m_dataDirs;
};

void TestSpellChecker::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_dataDirs = qgetenv("XDG_DATA_DIRS");
    // The settings and the personal word list must not be in a notebook folder.
    QVERIFY(!SpellingWiring::settingsFile().startsWith(QDir::tempPath()));
}

// Undoes what an earlier test may have left in the environment, the settings and the personal
// words, and only then starts the form, which reads them.
void TestSpellChecker::init()
{
    qunsetenv("DICPATH");
    if (m_dataDirs.isEmpty())
        qunsetenv("XDG_DATA_DIRS");
    else
        qputenv("XDG_DATA_DIRS", m_dataDirs);
    QFile::remove(SpellingWiring::settingsFile());
    QFile::remove(SpellingWiring::personalWordsFile());
    m_dir = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    // The notebook files below are written by bare name, so the working folder has to be changed
    // first.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    TestFiles::writeBytes("Notepad.text", fileBytes(notebookText()));
    TestFiles::writeBytes("Notepad.tree", fileBytes("O programe:#" + prefix + "0\n"
                                                    "Druha:#" + prefix + "2\n"
                                                    "Tretia:#" + prefix + "3\n"));
    TestFiles::writeBytes("Notepad.bmp", "BM");
    startForm();
}

// The order matters: the form goes while its folder still exists, and the working folder is left
// before it is deleted.
void TestSpellChecker::cleanup()
{
    m_form.reset();
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

// Expects that no form is alive. Returns with the editor focused, so key clicks reach it, and with
// the dictionaries loaded.
void TestSpellChecker::startForm()
{
    // Drops the messages of an earlier form, so that m_dialogs holds those of this start only.
    m_dialogs = ScriptedDialogs();
    m_form = std::make_unique<MainForm>(&m_dialogs);
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    editor()->setFocus();
    QTRY_VERIFY(editor()->hasFocus());
    // Loading goes on after the window is up. A test that looked for marks before its end could
    // find none.
    QTRY_VERIFY_WITH_TIMEOUT(!spelling()->loading(), 20000);
}

void TestSpellChecker::restart()
{
    // Assigning a new form directly would build it while the old one still lives. Destroying the
    // old one first gives the order of a real restart.
    m_form.reset();
    startForm();
}

void TestSpellChecker::typeLine(const QString &line)
{
    QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
    // Keys typed into a read-only section would be lost, and the test would fail later for a less
    // obvious reason.
    QVERIFY(!editor()->isReadOnly());
    QTest::keyClick(editor(), Qt::Key_Return);
    typeText(editor(), line);
}

QStringList TestSpellChecker::markedWords()
{
    // Each paint checks lines for a few milliseconds; the next one goes on.
    editor()->viewport()->repaint();
    // Bounded at 100 further paints, so a check that never finishes gives a failed comparison
    // instead of a hang.
    for (int i = 0; i < 100 && spelling()->checker()->unfinished(); ++i)
        editor()->viewport()->repaint();
    QStringList words;
    // Plain text has one character for each position of the document, with a newline between
    // blocks and a space for a hard space, so the marks' positions can be used in it directly.
    const QString text = editor()->document()->toPlainText();
    for (const SpellChecker::Mark &mark : spelling()->checker()->paintedMarks())
        words << text.mid(mark.position, mark.length);
    return words;
}

// Counts what is really painted, as a check on the list from markedWords(). Returns -1 when the
// word is not in the text, which differs from 0 for a word without red.
int TestSpellChecker::redPixelsUnder(const QString &word)
{
    // grab() renders the viewport anew, so the picture does not depend on an earlier paint.
    const QImage image = editor()->viewport()->grab().toImage();
    QRect area = image.rect();
    if (!word.isEmpty()) {
        const int at = editor()->document()->toPlainText().indexOf(word);
        if (at < 0)
            return -1;
        QTextCursor cursor(editor()->document());
        cursor.setPosition(at);
        const QRect start = editor()->cursorRect(cursor);
        cursor.setPosition(at + int(word.size()));
        const QRect end = editor()->cursorRect(cursor);
        // Cut by a pixel on each side to leave out a neighbour's mark, and reaching 4 pixels below
        // the line, where the mark is drawn. With the cursor at x 40 before the word and 82 after
        // it, columns 41 to 81 are counted.
        area = QRect(QPoint(start.left() + 1, start.top()),
                     QPoint(end.left() - 1, end.bottom() + 4));
    }
    int red = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // The area can reach past the edge of the viewport, where pixel() must not be called.
            if (image.rect().contains(x, y) && isMarkRed(image.pixel(x, y)))
                ++red;
        }
    }
    return red;
}

void TestSpellChecker::chooseFromPopup(const QString &word, const QString &caption)
{
    const int at = editor()->document()->toPlainText().indexOf(word);
    QVERIFY(at >= 0);
    QTextCursor cursor(editor()->document());
    // One character into the word, so the click falls inside it and not on its boundary.
    cursor.setPosition(at + 1);
    const QPoint inViewport = editor()->cursorRect(cursor).center();
    const QPoint inWindow = editor()->viewport()->mapTo(m_form.get(), inViewport);
    // Sent to the window instead of the viewport, because only then does Qt turn the right press
    // into a context menu event as it does for a real mouse.
    QTest::mouseClick(m_form->windowHandle(), Qt::RightButton, {}, inWindow);
    QMenu *menu = nullptr;
    // The popup may open after the click returns, so the lookup and its assignment are repeated
    // until a menu is there.
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    QTRY_VERIFY(menu->isVisible());
    const QList<QAction *> entries = menu->actions();
    QAction *entry = nullptr;
    QStringList captions;
    for (QAction *a : entries) {
        captions << a->text();
        // The first entry with the caption wins. The captions are gathered so that a failure can
        // show what the popup offered.
        if (a->text() == caption && !entry)
            entry = a;
    }
    QVERIFY2(entry, qPrintable(captions.join(" | ")));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    QTRY_VERIFY(!menu->isVisible());
}

QStringList TestSpellChecker::notebookFolderFiles() const
{
    // Hidden files are included, so that a dot file left in the notebook's folder would be noticed
    // too.
    return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Both languages at once: a word is right when either dictionary takes it; links,
// addresses and words with digits are not checked; hard spaces end words.
void TestSpellChecker::typedWordsMarked_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("marked");

    // In each row some text follows the word, so the caret has left it and the rule for a word
    // still being typed does not apply.
    QTest::newRow("misspelt slovak") << "Moja mačkaa spí" << "mačkaa" << true;
    QTest::newRow("slovak") << "Moja mačka spí" << "mačka" << false;
    QTest::newRow("english among slovak") << "Dnes je the weather fajn" << "weather" << false;
    QTest::newRow("misspelt english") << "the wheaterr is nice" << "wheaterr" << true;
    QTest::newRow("web address") << "pozri www.wheaterr.com dnes" << "wheaterr" << false;
    QTest::newRow("file name") << "otvor wheaterr.txt dnes" << "wheaterr" << false;
    QTest::newRow("digits") << "kód wheaterr2 tu" << "wheaterr2" << false;
    // If a hard space did not end a word, both words would be checked as one and "medzeraa" would
    // not be marked by itself.
    QTest::newRow("hard space join") << "pevná" + nbsp + "medzeraa tu" << "medzeraa" << true;
    QTest::newRow("hyphenated") << "e-mail a well-known vec" << "well-known" << false;
}

void TestSpellChecker::typedWordsMarked()
{
    QFETCH(QString, line);
    QFETCH(QString, word);
    QFETCH(bool, marked);

    typeLine(line);
    // Makes sure that the editor took the line as typed, hard space included, before marks are
    // judged.
    QCOMPARE(editor()->textCursor().block().text(), line);
    const QStringList words = markedWords();
    // The list shows what the checker decided and the pixels show what the user sees; both must
    // agree with the row.
    QCOMPARE(words.contains(word), marked);
    QCOMPARE(redPixelsUnder(word) > 0, marked);
    // The ordinary section's unknown word from the file is marked; the protected one not.
    QVERIFY(words.contains("Slovoo"));
    QVERIFY(!words.contains("programee"));
}

// The word a letter was just typed at the end of is left alone until the caret leaves
// it; one that comes back there by any other edit is marked.
void TestSpellChecker::wordBeingTypedMarkedOnceLeft()
{
    typeLine("Moja mačkaa");
    QVERIFY(!markedWords().contains("mačkaa"));
    // The space moves the caret past the word, which is then marked.
    QTest::keyClick(editor(), Qt::Key_Space);
    QVERIFY(markedWords().contains("mačkaa"));
    // Backspace puts the caret back at the end of the same word, but by a deletion, so the mark
    // has to stay.
    QTest::keyClick(editor(), Qt::Key_Backspace);
    QCOMPARE(editor()->textCursor().block().text(), "Moja mačkaa");
    QVERIFY(markedWords().contains("mačkaa"));
    // A typed letter makes it a word in progress again, and undoing that letter brings the mark
    // back although the caret is once more at the word's end.
    typeText(editor(), "b");
    QVERIFY(!markedWords().contains("mačkaab"));
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor()->textCursor().block().text(), "Moja mačkaa");
    QVERIFY(markedWords().contains("mačkaa"));
}

void TestSpellChecker::suggestionFromPopupIsOneUndoStep()
{
    typeLine("Moja mačkaa spí");
    QVERIFY(markedWords().contains("mačkaa"));
    chooseFromPopup("mačkaa", "mačka");
    QCOMPARE(editor()->textCursor().block().text(), "Moja mačka spí");
    QVERIFY(!markedWords().contains("mačka"));
    // A single undo has to bring back the whole misspelt word. Were the replacement two steps,
    // removal and insertion, the text would stop halfway.
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor()->textCursor().block().text(), "Moja mačkaa spí");
    QVERIFY(markedWords().contains("mačkaa"));
}

void TestSpellChecker::addedWordKeptAfterRestart()
{
    // Taken before the word is added, to show that the personal word list does not end up beside
    // the notebook.
    const QStringList filesBefore = notebookFolderFiles();
    typeLine("Tarnoteka je tu");
    QVERIFY(markedWords().contains("Tarnoteka"));
    chooseFromPopup("Tarnoteka", QString::fromUtf8("Pridať do slovníka"));
    QVERIFY(!markedWords().contains("Tarnoteka"));
    QVERIFY(QFile::exists(SpellingWiring::personalWordsFile()));
    QCOMPARE(notebookFolderFiles(), filesBefore);

    restart();
    // The second, misspelt word proves that checking works after the restart; without it, missing
    // marks could also mean that nothing was checked.
    typeLine("Tarnoteka a Tarnotekaa tu");
    const QStringList words = markedWords();
    QVERIFY(!words.contains("Tarnoteka"));
    QVERIFY(words.contains("Tarnotekaa"));
}

void TestSpellChecker::ignoredWordOnlyForTheRun()
{
    typeLine("Kvakvak a Kvakvak tu");
    QCOMPARE(markedWords().count("Kvakvak"), 2);
    chooseFromPopup("Kvakvak", QString::fromUtf8("Ignorovať"));
    // Ignoring the word at one place clears both of its marks.
    QCOMPARE(markedWords().count("Kvakvak"), 0);
    QVERIFY(!QFile::exists(SpellingWiring::personalWordsFile()));

    restart();
    typeLine("Kvakvak tu");
    // Exactly one, from the line just typed: the text typed before the restart was not saved, and
    // the ignored word is no longer known.
    QCOMPARE(markedWords().count("Kvakvak"), 1);
}

void TestSpellChecker::checkingOffRemovesEveryMark()
{
    MainMenus *menus = m_form->menus();
    typeLine("Moja mačkaa a wheaterr spí");
    QCOMPARE(markedWords().size(), 3); // with the file's "Slovoo"
    QVERIFY(redPixelsUnder({}) > 0);
    // The main menu and the popup each have an entry for the setting, and both have to follow the
    // key.
    QVERIFY(menus->action(MainMenus::Entry::PopupSpelling)->isChecked());

    QTest::keyClick(editor(), Qt::Key_F7);
    QVERIFY(markedWords().isEmpty());
    // Looks at the whole viewport, so a mark left on screen is found even when the list is empty.
    QCOMPARE(redPixelsUnder({}), 0);
    QVERIFY(!menus->action(MainMenus::Entry::Spelling)->isChecked());
    QVERIFY(!menus->action(MainMenus::Entry::PopupSpelling)->isChecked());

    // Off after a restart too.
    restart();
    typeLine("Moja mačkaa spí");
    QVERIFY(markedWords().isEmpty());
    QVERIFY(!m_form->menus()->action(MainMenus::Entry::PopupSpelling)->isChecked());

    QTest::keyClick(editor(), Qt::Key_F7);
    // This form started with checking off, so switching it on may have to load the dictionaries
    // first.
    QTRY_VERIFY_WITH_TIMEOUT(!spelling()->loading(), 20000);
    QVERIFY(markedWords().contains("mačkaa"));
    QVERIFY(m_form->menus()->action(MainMenus::Entry::PopupSpelling)->isChecked());
}

// The popup's dictionary list, clicked through: English off marks English words; the
// choice is kept.
void TestSpellChecker::dictionariesChosenFromPopup()
{
    typeLine("the weather is nice");
    QVERIFY(!markedWords().contains("weather"));

    QMenu *popup = m_form->menus()->popup();
    QMenu *dictionaries = m_form->menus()->action(MainMenus::Entry::PopupDictionaries)->menu();
    QAction *english = nullptr;
    QStringList names;
    // Finds the English entry by its caption and keeps the other names for the failure message.
    for (QAction *entry : dictionaries->actions()) {
        names << entry->text();
        if (entry->text() == "en_US")
            english = entry;
    }
    QVERIFY2(names.contains("sk_SK") && english, qPrintable(names.join(',')));
    QVERIFY(english->isChecked());

    // Each menu is waited for before the next click, because the place of an entry is known only
    // once its menu is laid out and shown.
    QTest::mouseClick(m_form->pnlTextBttn()->sbMenu(), Qt::LeftButton);
    QTRY_VERIFY(popup->isVisible());
    QAction *view = nullptr;
    for (QAction *entry : popup->actions()) {
        if (entry->objectName() == "pmiView")
            view = entry;
    }
    QVERIFY(view);
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(view).center());
    QTRY_VERIFY(view->menu()->isVisible());
    QAction *dictionariesEntry = m_form->menus()->action(MainMenus::Entry::PopupDictionaries);
    QTest::mouseClick(view->menu(), Qt::LeftButton, {},
                      view->menu()->actionGeometry(dictionariesEntry).center());
    QTRY_VERIFY(dictionaries->isVisible());
    QTest::mouseClick(dictionaries, Qt::LeftButton, {},
                      dictionaries->actionGeometry(english).center());
    QTRY_VERIFY(!popup->isVisible());
    // The changed choice loads the dictionaries again, and marks are judged only after that.
    QTRY_VERIFY_WITH_TIMEOUT(!spelling()->loading(), 20000);
    QVERIFY(markedWords().contains("weather"));

    restart();
    typeLine("the weather and mačka");
    const QStringList words = markedWords();
    // English stayed off over the restart while Slovak stayed on: "weather" is marked and "mačka"
    // is not.
    QVERIFY(words.contains("weather"));
    QVERIFY(!words.contains("mačka"));
}

void TestSpellChecker::noDictionaryInstalled()
{
    QTemporaryDir empty;
    // Points the search for system dictionaries at an empty folder. The form has to be restarted
    // to see it.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(empty.path()));
    restart();
    const QList<QAction *> entries =
        m_form->menus()->action(MainMenus::Entry::PopupDictionaries)->menu()->actions();
    // The list holds a single disabled entry, which tells the user which packages to install.
    QCOMPARE(entries.size(), 1);
    QVERIFY(!entries.first()->isEnabled());
    QVERIFY2(entries.first()->text().contains("hunspell-sk")
                 && entries.first()->text().contains("hunspell-en-us"),
             qPrintable(entries.first()->text()));
    typeLine("Moja mačkaa spí");
    QCOMPARE(editor()->textCursor().block().text(), "Moja mačkaa spí");
    // With no dictionary no word is marked, instead of each one counting as wrong, and no message
    // box appears.
    QVERIFY(markedWords().isEmpty());
    QVERIFY(m_dialogs.messages.isEmpty());
}

void TestSpellChecker::brokenDictionaryNamedOthersWork()
{
    QTemporaryDir folder;
    TestFiles::writeBytes(folder.filePath("xx_XX.aff"), "SET UTF-8\n");
    // The length of 7 keeps the zero bytes in the array.
    TestFiles::writeBytes(folder.filePath("xx_XX.dic"), QByteArray("\x7F" "ELF\0\0\x01", 7));
    // DICPATH adds the folder to the search; init() removes it again before the next test.
    qputenv("DICPATH", QFile::encodeName(folder.path()));
    {
        // The settings are written to the file when this object is destroyed, so the block has to
        // end before the restart reads them.
        QSettings settings(SpellingWiring::settingsFile(), QSettings::IniFormat);
        settings.setValue("spelling/dictionaries", QStringList({"xx_XX", "sk_SK"}));
    }
    restart();
    const QString named = QDir::toNativeSeparators(folder.filePath("xx_XX.dic"));
    // Two dictionaries are chosen and one is broken, so one error is expected. It must be found in
    // three places: the error list, the dictionary menu and a message box.
    QCOMPARE(spelling()->errors().size(), 1);
    QVERIFY2(spelling()->errors().first().contains(named),
             qPrintable(spelling()->errors().join(',')));
    bool listed = false;
    const QList<QAction *> entries =
        m_form->menus()->action(MainMenus::Entry::PopupDictionaries)->menu()->actions();
    for (const QAction *entry : entries)
        listed = listed || entry->text().contains(named);
    QVERIFY(listed);
    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY(m_dialogs.messages.first().contains(named));

    typeLine("Moja mačkaa a mačka");
    const QStringList words = markedWords();
    QVERIFY(words.contains("mačkaa"));
    QVERIFY(!words.contains("mačka"));
}

// Marks, the popup's add and ignore, checking off and on: no edit of the text, no undo
// step, nothing modified; the saved file holds the bytes it had.
void TestSpellChecker::notebookUnchangedByChecking()
{
    NotebookDocument *notebook = m_form->pnlTopic()->notebook();
    const QByteArray original = TestFiles::readBytes("Notepad.text");
    QTRY_VERIFY(markedWords().contains("Slovoo"));
    QVERIFY(!markedWords().contains("programee"));
    // Off and on again, so that marks are removed and drawn anew before the document is examined.
    QTest::keyClick(editor(), Qt::Key_F7);
    QTest::keyClick(editor(), Qt::Key_F7);
    QTRY_VERIFY(markedWords().contains("Slovoo"));
    QVERIFY(markedWords().contains("weather") == false);
    chooseFromPopup("Slovoo", QString::fromUtf8("Ignorovať"));
    QVERIFY(!markedWords().contains("Slovoo"));

    QVERIFY(!notebook->isModified());
    // An undo step here would mean that marks or the popup had touched the document, since no text
    // has been typed in this test.
    QVERIFY(!editor()->document()->isUndoAvailable());
    QVERIFY(!editor()->document()->isModified());
    QTest::keyClick(editor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(TestFiles::readBytes("Notepad.text"), original);
    // Saving under another name writes the text out again, so the comparison also holds if Ctrl+S
    // leaves an unmodified notebook alone.
    QVERIFY(m_form->NotebookSave(m_dir->filePath("Copy")));
    QCOMPARE(TestFiles::readBytes("Copy.text"), original);
}

// Needs a full application with widgets, since the form runs inside the test process.
QTEST_MAIN(TestSpellChecker)
#include "tst_spellchecker.moc"
