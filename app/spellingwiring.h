#pragma once

#include "spelling/dictionary.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class MainMenus;
class Navigator;
class NotebookDocument;
class NotebookEditor;
class QAction;
class QMenu;
class QSettings;
class QWidget;
class SpellChecker;
class UserDialogs;

// Connects spell checking to the window: the "Kontrola pravopisu" entries (F7) and the
// popup's list of installed dictionaries, the settings that keep both (in the desktop's
// settings place, not the notebook's folder), and the dictionaries, opened away from the
// window's thread so neither the start nor typing waits for them.
class SpellingWiring : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        QWidget *window = nullptr;
        UserDialogs *dialogs = nullptr;
        MainMenus *menus = nullptr;
        Navigator *navigator = nullptr;
        NotebookEditor *editor = nullptr;
        NotebookDocument *notebook = nullptr;
    };

    // Chosen when the user has chosen none: Slovak and English.
    static const QStringList DefaultDictionaries;
    // What to install when no dictionary is: the Debian packages.
    static const QString DictionaryPackages;

    explicit SpellingWiring(const Parts &parts);
    ~SpellingWiring() override;

    SpellChecker *checker() const { return m_checker; }
    // True while the chosen dictionaries are being opened, or wait to be opened once the
    // first note is shown.
    bool loading() const { return m_loading > 0 || m_waitingForStart; }
    // What went wrong opening the chosen dictionaries, one message each; told in the
    // window's notice bar and listed with the dictionaries.
    const QStringList &errors() const { return m_errors; }

    // The settings' file and the personal word list's.
    static QString settingsFile();
    static QString personalWordsFile();

signals:
    // The chosen dictionaries are open (or failed) and checking uses them.
    void dictionariesLoaded();

private:
    void setChecking(bool on);
    void chooseDictionary(const QString &name, bool chosen);
    void fillDictionaryMenu();
    void load();

    QWidget *m_window = nullptr;
    UserDialogs *m_dialogs = nullptr;
    MainMenus *m_menus = nullptr;
    SpellChecker *m_checker = nullptr;
    QMenu *m_dictionaryMenu = nullptr;
    std::unique_ptr<QSettings> m_settings;
    QList<Dictionary::Files> m_installed;
    QStringList m_chosen;
    QStringList m_errors;
    int m_loading = 0;
    bool m_waitingForStart = false;
    quint64 m_loadNumber = 0; // of the last load started; earlier ones are dropped
};
