/*
 * Connects the spell checker to the window's menus, its saved settings and the dictionary loader.
 * A menu entry leads to setChecking() or chooseDictionary(), which saves the change and, where
 * needed, calls load(). The loader later calls back with the opened dictionaries, which go to the
 * checker, and the dictionary menu is filled again. m_installed holds what was found at
 * construction and m_chosen the names the user wants; what gets opened is the overlap of the two.
 */
#include "app/spellingwiring.h"

#include "app/mainmenus.h"
#include "app/notebookstartup.h"
#include "app/userdialogs.h"
#include "editing/ui/notebookeditor.h"
#include "navigation/ui/navigator.h"
#include "storage/ui/noticebar.h"
#include "spelling/dictionaries.h"
#include "spelling/dictionaryloader.h"
#include "spelling/ui/spellchecker.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString CheckingKey = QStringLiteral("spelling/on");
const QString ChosenKey = QStringLiteral("spelling/dictionaries");

} // namespace

const QStringList SpellingWiring::DefaultDictionaries = {QStringLiteral("sk_SK"),
                                                         QStringLiteral("en_US")};
const QString SpellingWiring::DictionaryPackages = QStringLiteral("hunspell-sk, hunspell-en-us");

QString SpellingWiring::settingsFile()
{
    // The generic location carries no application name, so the program's own folder is added here.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/tarn-notepad/spelling.ini");
}

QString SpellingWiring::personalWordsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/tarn-notepad/personal-words.txt");
}

SpellingWiring::SpellingWiring(const Parts &parts)
    : QObject(parts.window)
    , m_window(parts.window)
    , m_dialogs(parts.dialogs)
    , m_menus(parts.menus)
    , m_settings(std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat))
{
    // The window takes its parts down one by one; the checker may still hear an edit.
    const QPointer<Navigator> navigator = parts.navigator;
    SpellChecker::Hooks hooks;
    hooks.hardSpacesShown = [navigator] { return navigator && navigator->HardSpaceVisible; };
    // Once the navigator is gone, protection counts as on and hard spaces as not shown.
    hooks.protectOn = [navigator] { return !navigator || navigator->ProtectOn; };
    hooks.tell = [window = parts.window, dialogs = parts.dialogs](const QString &text) {
        dialogs->message(window, text);
    };
    m_checker = new SpellChecker(parts.editor, parts.notebook, std::move(hooks), this);

    m_installed = Dictionary::Installed(Dictionary::StandardFolders());
    // Tests for the key, not for an empty list: a user who unticked every dictionary has saved an
    // empty choice and must not get the defaults back.
    if (m_settings->contains(ChosenKey)) {
        m_chosen = m_settings->value(ChosenKey).toStringList();
    } else {
        // Takes only the defaults that are installed: with en_US alone present, that is the whole
        // choice. It is not saved until the user changes something.
        for (const Dictionary::Files &files : std::as_const(m_installed)) {
            if (DefaultDictionaries.contains(files.name))
                m_chosen << files.name;
        }
    }
    m_dictionaryMenu = m_menus->action(MainMenus::Entry::PopupDictionaries)->menu();
    fillDictionaryMenu();

    QAction *toggle = m_menus->action(MainMenus::Entry::Spelling);
    const bool on = m_settings->value(CheckingKey, true).toBool();
    toggle->setChecked(on);
    m_menus->action(MainMenus::Entry::PopupSpelling)->setChecked(on);
    // Connected after setChecked(), so showing the saved state does not run setChecking() and
    // write it back.
    connect(toggle, &QAction::toggled, this, &SpellingWiring::setChecking);
    m_checker->setEnabled(on);
    if (!on)
        return;
    // The dictionaries are opened once the first note is shown, so the start does not
    // share the processor with them.
    const NotebookStartup *startup = parts.window->findChild<NotebookStartup *>();
    // Without a startup object, or with the first note already shown, no signal would come to
    // start the load. The lookup works because NotebookStartup makes itself a child of the window.
    if (!startup || startup->notebookShown()) {
        load();
        return;
    }
    m_waitingForStart = true;
    connect(startup, &NotebookStartup::firstNoteShown, this, [this] {
        // chooseDictionary() clears the flag and loads at once; the first note must not then load
        // the same dictionaries again.
        if (!m_waitingForStart)
            return;
        m_waitingForStart = false;
        load();
    });
}

SpellingWiring::~SpellingWiring() = default;

void SpellingWiring::setChecking(bool on)
{
    m_menus->action(MainMenus::Entry::PopupSpelling)->setChecked(on);
    m_settings->setValue(CheckingKey, on);
    m_checker->setEnabled(on);
    // Switching off and on again keeps the dictionaries the checker already has, and a load under
    // way is not started twice.
    if (on && !m_checker->dictionaries() && !loading())
        load();
}

void SpellingWiring::chooseDictionary(const QString &name, bool chosen)
{
    m_waitingForStart = false;
    // Removed first in either case, so a name is never listed twice. Its place in the list does
    // not matter, as load() goes by the order of m_installed.
    m_chosen.removeAll(name);
    if (chosen)
        m_chosen << name;
    m_settings->setValue(ChosenKey, m_chosen);
    load();
}

void SpellingWiring::fillDictionaryMenu()
{
    // Called again after each load that counts, so the old entries have to go first.
    m_dictionaryMenu->clear();
    if (m_installed.isEmpty()) {
        QAction *none = m_dictionaryMenu->addAction(
            tr("Nie je nainštalovaný žiaden slovník (nainštalujte balíky %1)")
                .arg(DictionaryPackages));
        none->setObjectName(QStringLiteral("spellingNoDictionary"));
        none->setEnabled(false);
        return;
    }
    for (const Dictionary::Files &files : std::as_const(m_installed)) {
        QAction *entry = m_dictionaryMenu->addAction(files.name);
        entry->setObjectName(QStringLiteral("spellingDictionary_") + files.name);
        entry->setCheckable(true);
        // Ticked before the signal is connected. Otherwise filling the menu would call
        // chooseDictionary(), whose load fills the menu again, and so on without end.
        entry->setChecked(m_chosen.contains(files.name));
        entry->setToolTip(QDir::toNativeSeparators(files.wordsPath));
        const QString name = files.name;
        connect(entry, &QAction::toggled, this,
                [this, name](bool chosen) { chooseDictionary(name, chosen); });
    }
    for (const QString &error : std::as_const(m_errors)) {
        QAction *failed = m_dictionaryMenu->addAction(error);
        failed->setObjectName(QStringLiteral("spellingDictionaryError"));
        failed->setEnabled(false);
    }
}

void SpellingWiring::load()
{
    QList<Dictionary::Files> chosen;
    // A chosen name that is not installed is passed over but stays in the settings, so it counts
    // again at a start that finds the dictionary.
    for (const Dictionary::Files &files : std::as_const(m_installed)) {
        if (m_chosen.contains(files.name))
            chosen << files;
    }
    // Numbers tell a late result from the current one. If two choices follow quickly, they get 1
    // and 2; when result 1 arrives, m_loadNumber is already 2 and the result is dropped.
    const quint64 number = ++m_loadNumber;
    ++m_loading;
    DictionaryLoader::instance().open(chosen, personalWordsFile(), this,
                                      [this, number](const DictionaryLoader::Result &loaded) {
        // Counted down before the check below, so that dropped results are counted as finished
        // too.
        --m_loading;
        if (number != m_loadNumber)
            return; // a later choice is being opened
        // Compared before m_errors is overwritten: a failure that repeats with each load is told
        // once, and told again only after the list has changed.
        const bool newErrors = loaded.errors != m_errors;
        m_errors = loaded.errors;
        for (const QString &error : std::as_const(m_errors))
            qWarning("%s", qPrintable(error));
        // Told in the window, unless it asks the user something there (a notice would
        // take the question's place); the dictionary list keeps the message anyway.
        const NoticeBar *bar = m_window->findChild<NoticeBar *>();
        if (newErrors && !m_errors.isEmpty() && !(bar && bar->asking()))
            m_dialogs->tellInWindow(m_window, m_errors.join(u'\n'));
        // Done with or without errors, so one dictionary that fails does not hold back the result.
        m_checker->setDictionaries(loaded.dictionaries);
        // Comes after m_errors is set, because the menu lists those messages below the
        // dictionaries.
        fillDictionaryMenu();
        emit dictionariesLoaded();
    });
}
