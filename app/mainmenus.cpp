/*
 * Builds two parallel menu trees for one window and keeps their named actions in a single hash
 * from object name to action. The main menu is built first: its actions own the real shortcuts and
 * are attached to the window itself, since the bar that holds them is hidden. The popup is then
 * generated from a table, and a click on one of its items is passed on to the main-menu action its
 * line names. Callers find an action by an enum value, which an array turns into the object name
 * and the hash into the action. The tables therefore have to agree on spelling, and the popup
 * can't be built before the main menu.
 */
#include "app/mainmenus.h"

#include "app/keypadshortcuts.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <iterator>
#include <utility>

namespace {

using Entry = MainMenus::Entry;

// The object names of the entries, in the order of MainMenus::Entry.
constexpr std::pair<Entry, const char *> entryNames[] = {
    {Entry::Reload, "mmiReload"},
    {Entry::LoadBackUp, "mmiLoadBackUp"},
    {Entry::Save, "mmiSave"},
    {Entry::BackUp, "mmiBackUp"},
    {Entry::VersionHistory, "mmiVersionHistory"},
    {Entry::SetUpSync, "mmiSetUpSync"},
    {Entry::Sync, "mmiSync"},
    {Entry::NewItem, "mmiNewItem"},
    {Entry::NewSubItem, "mmiNewSubItem"},
    {Entry::Underline, "mmiUnderline"},
    {Entry::DateTime, "mmiDateTime"},
    {Entry::HardSpace, "mmiHardSpace"},
    {Entry::Protect, "mmiProtect"},
    {Entry::RenameItem, "mmiRenameItem"},
    {Entry::Find, "mmiFind"},
    {Entry::FindNext, "mmiFindNext"},
    {Entry::FindEverywhere, "mmiFindEverywhere"},
    {Entry::LinksHere, "mmiLinksHere"},
    {Entry::CheckLinks, "mmiCheckLinks"},
    {Entry::WordWrap, "mmiWordWrap"},
    {Entry::Font, "mmiFont"},
    {Entry::ZoomIn, "mmiZoomIn"},
    {Entry::ZoomOut, "mmiZoomOut"},
    {Entry::ZoomDefault, "mmiZoomDefault"},
    {Entry::HardSpaceVisible, "mmiHardSpaceVisible"},
    {Entry::FullScreen, "mmiFullScreen"},
    {Entry::Spelling, "mmiSpelling"},
    {Entry::GoMenu, "mmiGo"},
    {Entry::Content, "mmiContent"},
    {Entry::Notes, "mmiNotes"},
    {Entry::NotesNext, "mmiNotesNext"},
    {Entry::HowDoneIt, "mmiHowDoneIt"},
    {Entry::HowDoneItNext, "mmiHowDoneItNext"},
    {Entry::RunLink, "mmiRunLink"},
    {Entry::HistPrior, "mmiHistPrior"},
    {Entry::HistNext, "mmiHistNext"},
    {Entry::QuickJump, "mmiQuickJump"},
    {Entry::ShowHelp, "mmiShowHelp"},
    {Entry::ShowHelpNext, "mmiShowHelpNext"},
    {Entry::About, "mmiAbout"},
    {Entry::PopupNewNote, "pmiNewNote"},
    {Entry::PopupProtect, "pmiProtect"},
    {Entry::PopupRenameItem, "pmiRenameItem"},
    {Entry::PopupSearchMenu, "pmiSearch"},
    {Entry::PopupFindEverywhere, "pmiFindEverywhere"},
    {Entry::PopupFullScreen, "pmiFullScreen"},
    {Entry::PopupWordWrap, "pmiWordWrap"},
    {Entry::PopupHardSpaceVisible, "pmiHardSpaceVisible"},
    {Entry::PopupGoMenu, "pmiGo"},
    {Entry::PopupSpelling, "pmiSpelling"},
    {Entry::PopupDictionaries, "pmiDictionaries"},
};

// Walks the table at compile time and checks that the entry at position i has the value i, then
// that the table is as long as the enum. For example, Entry::Save is 2, so its pair must be the
// third. The length test catches a name forgotten at the end, which the loop alone would not
// notice.
constexpr bool namesInEntryOrder()
{
    for (std::size_t i = 0; i < std::size(entryNames); ++i) {
        if (std::size_t(entryNames[i].first) != i)
            return false;
    }
    return std::size(entryNames) == std::size_t(Entry::Count);
}
static_assert(namesInEntryOrder(), "every entry has its name, in the order of Entry");

// Indexes the table directly by the enum value, with no search, which is correct only because of
// the order asserted above. The entry must be below Entry::Count: Count itself would read one past
// the end.
const char *nameOf(Entry entry)
{
    return entryNames[std::size_t(entry)].second;
}

constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Alt = Qt::AltModifier;
constexpr auto Keypad = Qt::KeypadModifier;

// Takes the modifiers first, so a bare function key is written key({}, Qt::Key_F3), where the
// empty braces mean no modifier.
QKeyCombination key(Qt::KeyboardModifiers modifiers, Qt::Key k)
{
    return QKeyCombination(modifiers, k);
}

// One line of the popup menu: its name, the main-menu entry whose command it runs
// (NoCommand for a submenu or separator), the caption and the shortcut it displays.
// A submenu line opens a submenu that takes the following lines up to the next one.
struct PopupLine
{
    enum Kind { Submenu, Item, Separator };
    Kind kind;
    // Becomes the action's object name and its key in the hash. Where MainMenus::Entry has a value
    // for the line, this must be spelled exactly as in entryNames; the compile-time check doesn't
    // compare the two tables.
    const char *name;
    Entry command;
    const char16_t *caption;
    // Display text that is never parsed as a key sequence, so it can also describe a mouse
    // gesture, as "Alt+klik" does. Changing a shortcut in buildMainMenu() leaves this text as it
    // was, so both have to be edited together.
    const char *shortcutText;
};

// Count is one past the last real entry, so it can't collide with a command. It must not be passed
// to action(), which would index beyond entryNames.
constexpr Entry NoCommand = Entry::Count;

// The order of the lines is the order on screen, and it also decides which submenu an item falls
// into. The first line has to be a submenu, or the items before one would land directly in the
// popup. An item's command must be an entry that is already registered when its line is reached,
// which the main-menu entries are.
const PopupLine popupLines[] = {
    {PopupLine::Submenu, "pmiFiles", NoCommand, u"Súbor", ""},
    {PopupLine::Item, "pmiReload", Entry::Reload, u"Znovu načítať z disku", "Ctrl+R"},
    {PopupLine::Item, "pmiLoadBackUp", Entry::LoadBackUp, u"Načítať zo zálohy", "Shift+Ctrl+R"},
    {PopupLine::Separator, "pmiFilesN1", NoCommand, u"", ""},
    {PopupLine::Item, "pmiSave", Entry::Save, u"Uložiť", "Ctrl+S"},
    {PopupLine::Item, "pmiBackUp", Entry::BackUp, u"Uložiť ako zálohu", "Shift+Ctrl+S"},
    {PopupLine::Item, "pmiVersionHistory", Entry::VersionHistory, u"História verzií…", "Ctrl+H"},
    {PopupLine::Item, "pmiSetUpSync", Entry::SetUpSync, u"Synchronizácia…", ""},
    {PopupLine::Item, "pmiSync", Entry::Sync, u"Synchronizovať", "Shift+Ctrl+Y"},
    {PopupLine::Submenu, "pmiEdit", NoCommand, u"Upraviť", ""},
    {PopupLine::Item, "pmiNewNote", Entry::NewItem, u"Nová poznámka", "Ctrl+N"},
    {PopupLine::Item, "pmiNewSubNote", Entry::NewSubItem, u"Nová podpoznámka", "Shift+Ctrl+N"},
    {PopupLine::Separator, "pmiEditN1", NoCommand, u"", ""},
    {PopupLine::Item, "pmiUnderline", Entry::Underline, u"Podčiarknuť", "Ctrl+U"},
    {PopupLine::Separator, "pmiEditN2", NoCommand, u"", ""},
    {PopupLine::Item, "pmiDateTime", Entry::DateTime, u"Dátum a čas", "Ctrl+D"},
    {PopupLine::Item, "pmiHardSpace", Entry::HardSpaceVisible, u"Pevná medzera",
     "Shift+Ctrl+Space"},
    {PopupLine::Separator, "pmiEditN3", NoCommand, u"", ""},
    {PopupLine::Item, "pmiProtect", Entry::Protect, u"Prepnúť ochranu sekcie", "Alt+klik"},
    {PopupLine::Item, "pmiRenameItem", Entry::RenameItem, u"Premenovať položku stromu", "F2"},
    {PopupLine::Submenu, "pmiSearch", NoCommand, u"Hľadať", ""},
    {PopupLine::Item, "pmiFind", Entry::Find, u"Hľadať…", "Ctrl+F"},
    {PopupLine::Item, "pmiFindNext", Entry::FindNext, u"Hľadať ďalej", "F3"},
    {PopupLine::Item, "pmiFindEverywhere", Entry::FindEverywhere, u"Hľadať všade…",
     "Shift+Ctrl+F"},
    {PopupLine::Item, "pmiLinksHere", Entry::LinksHere, u"Odkazy na túto poznámku",
     "Shift+Ctrl+L"},
    {PopupLine::Item, "pmiCheckLinks", Entry::CheckLinks, u"Skontrolovať odkazy", "Shift+Ctrl+K"},
    {PopupLine::Submenu, "pmiView", NoCommand, u"Zobraziť", ""},
    {PopupLine::Item, "pmiFullScreen", Entry::FullScreen, u"Prepnúť celoobrazovkový mód",
     "F11"},
    {PopupLine::Separator, "pmiVieN1", NoCommand, u"", ""},
    {PopupLine::Item, "pmiWordWrap", Entry::WordWrap, u"Zalomiť", "Alt+W"},
    {PopupLine::Separator, "pmiViewN2", NoCommand, u"", ""},
    {PopupLine::Item, "pmiFont", Entry::Font, u"Písmo", "Alt+F"},
    {PopupLine::Separator, "pmiViewN3", NoCommand, u"", ""},
    {PopupLine::Item, "pmiZoomIn", Entry::ZoomIn, u"Zväčšiť", "Ctrl+Num +"},
    {PopupLine::Item, "pmiZoomOut", Entry::ZoomOut, u"Zmenšiť", "Ctrl+Num -"},
    {PopupLine::Item, "pmiZoomDefault", Entry::ZoomDefault, u"Pôvodná veľkosť", "Ctrl+Num *"},
    {PopupLine::Separator, "pmiViewN4", NoCommand, u"", ""},
    {PopupLine::Item, "pmiHardSpaceVisible", Entry::HardSpaceVisible,
     u"Zobraziť pevné medzery", "Alt+Space"},
    {PopupLine::Separator, "pmiViewN5", NoCommand, u"", ""},
    {PopupLine::Item, "pmiSpelling", Entry::Spelling, u"Kontrola pravopisu", "F7"},
    {PopupLine::Submenu, "pmiGo", NoCommand, u"Choď na", ""},
    {PopupLine::Item, "pmiContent", Entry::Content, u"Obsah", "Alt+F1"},
    {PopupLine::Item, "pmiNotes", Entry::Notes, u"Poznámky", "Alt+F2"},
    {PopupLine::Item, "pmiHowDoneIt", Entry::HowDoneIt, u"Ako na to", "Alt+F3"},
    {PopupLine::Item, "pmiRunLink", Entry::RunLink, u"Odkaz vybraný v texte", "F9"},
    {PopupLine::Item, "pmiHistPrior", Entry::HistPrior, u"Predošlú položku v histórii",
     "Alt+Left"},
    {PopupLine::Item, "pmiHistNext", Entry::HistNext, u"Nasledovnú položku v histórii",
     "Alt+Right"},
    {PopupLine::Item, "pmiQuickJump", Entry::QuickJump, u"Prejsť na poznámku…", "Ctrl+G"},
    {PopupLine::Submenu, "pmiHelp", NoCommand, u"Pomoc", ""},
    {PopupLine::Item, "pmiShowHelp", Entry::ShowHelp, u"Manuál", "F1"},
    {PopupLine::Item, "pmiAbout", Entry::About, u"O programe", "Ctrl+F1"},
};

// Reads up to the terminating zero and copies the characters, so the result doesn't depend on the
// literal.
QString text(const char16_t *s)
{
    return QString::fromUtf16(s);
}

} // namespace

// The order of the first two calls matters: buildPopup() takes its parent from the menu bar and
// looks up the main menu's actions, and both exist only after buildMainMenu().
MainMenus::MainMenus(QWidget *window)
    : QObject(window)
{
    buildMainMenu(window);
    buildPopup();
    new KeypadShortcuts(window);
}

// Goes from enum value to object name to action. The result is nullptr if no action was registered
// under that name, which is also the case for popup entries until buildPopup() has reached them.
QAction *MainMenus::action(Entry entry) const
{
    return named(QLatin1String(nameOf(entry)));
}

QAction *MainMenus::addMain(QMenu *menu, Entry entry, const QString &caption,
                            QKeyCombination shortcut)
{
    return addMain(menu, nameOf(entry), caption, shortcut);
}

// Creates the action in the given menu, which owns it, and registers it by name. The name is
// copied into a QString, so a temporary buffer will do, as the letter and digit loops use. Names
// must be unique: a second action with the same name would replace the first in the hash.
QAction *MainMenus::addMain(QMenu *menu, const char *name, const QString &caption,
                            QKeyCombination shortcut)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    // A default-constructed QKeyCombination holds Key_unknown, so leaving the argument out means
    // no shortcut. Entry::SetUpSync and Entry::Protect are added that way.
    if (shortcut.key() != Qt::Key_unknown)
        a->setShortcut(QKeySequence(shortcut));
    m_actions.insert(a->objectName(), a);
    return a;
}

// Without a parent the menu goes on the bar as a top-level one; with a parent it is nested, as
// InsertChar is under the edit menu. The name is given to the menu's action, not to the QMenu, so
// a lookup finds the action and reaches the menu through its menu().
QMenu *MainMenus::addMainMenu(QMenu *parent, const char *name, const QString &caption)
{
    QMenu *menu = parent ? parent->addMenu(caption) : m_mainMenu->addMenu(caption);
    menu->menuAction()->setObjectName(QLatin1String(name));
    m_actions.insert(menu->menuAction()->objectName(), menu->menuAction());
    return menu;
}

void MainMenus::buildMainMenu(QWidget *window)
{
    m_mainMenu = new QMenuBar(window);
    m_mainMenu->setObjectName(QStringLiteral("MainMenu1"));
    // Keeps the bar a widget inside the window on platforms that would otherwise move it to a
    // system-wide menu bar, where hiding the widget would not be what controls it.
    m_mainMenu->setNativeMenuBar(false);

    QMenu *files = addMainMenu(nullptr, "mmiFiles", text(u"Súbor"));
    addMain(files, Entry::Reload, text(u"Znovu načítať z disku"), key(Ctrl, Qt::Key_R));
    addMain(files, Entry::LoadBackUp, text(u"Načítať zo zálohy"), key(Shift | Ctrl, Qt::Key_R));
    addMain(files, Entry::Save, text(u"Uložiť"), key(Ctrl, Qt::Key_S));
    addMain(files, Entry::BackUp, text(u"Uložiť ako zálohu"), key(Shift | Ctrl, Qt::Key_S));
    addMain(files, Entry::VersionHistory, text(u"História verzií…"), key(Ctrl, Qt::Key_H));
    addMain(files, Entry::SetUpSync, text(u"Synchronizácia…"));
    addMain(files, Entry::Sync, text(u"Synchronizovať"), key(Shift | Ctrl, Qt::Key_Y));

    QMenu *edit = addMainMenu(nullptr, "mmiEdit", text(u"Upraviť"));
    addMain(edit, Entry::NewItem, text(u"Nová poznámka"), key(Ctrl, Qt::Key_N));
    addMain(edit, Entry::NewSubItem, text(u"Nová podpoznámka"), key(Shift | Ctrl, Qt::Key_N));
    addMain(edit, Entry::Underline, text(u"Podčiarknuť"), key(Ctrl, Qt::Key_U));
    addMain(edit, Entry::DateTime, text(u"Dátum a čas"), key(Ctrl, Qt::Key_D));
    addMain(edit, Entry::HardSpace, text(u"Pevná medzera"), key(Shift | Ctrl, Qt::Key_Space));
    // Second ways to what Alt+click does, for window managers that take Alt+click.
    addMain(edit, Entry::Protect, text(u"Prepnúť ochranu sekcie"));
    // F2 renames the selected tree item from the editor as well as in the tree.
    addMain(edit, Entry::RenameItem, text(u"Premenovať položku stromu"), key({}, Qt::Key_F2));
    // Superscript typing keys; the editor's key handler gives them their meaning.
    QMenu *insertChar = addMainMenu(edit, "MenuItem1", QStringLiteral("InsertChar"));
    // The position in m_letters is the index superscriptLetter() expects, so the letters must be
    // added in order without gaps. For 'C' the offset is 2: the name is MenuItemCharC, the key is
    // Key_A + 2 = Key_C, and the action is stored at index 2.
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QByteArray name = QByteArray("MenuItemChar") + c;
        m_letters << addMain(insertChar, name.constData(), QString(QLatin1Char(c)),
                             key(Ctrl | Alt, Qt::Key(Qt::Key_A + (c - 'A'))));
    }
    // The Keypad modifier makes these combinations different from Ctrl+Alt with the digits of the
    // main row. The index is one less than the digit: '3' gives Key_1 + 2 = Key_3 and is stored at
    // index 2.
    for (char c = '1'; c <= '3'; ++c) {
        const QByteArray name = QByteArray("MenuItemDigit") + c;
        m_digits << addMain(insertChar, name.constData(), QString(QLatin1Char(c)),
                            key(Ctrl | Alt | Keypad, Qt::Key(Qt::Key_1 + (c - '1'))));
    }

    QMenu *search = addMainMenu(nullptr, "mmiSearch", text(u"Hľadať"));
    addMain(search, Entry::Find, text(u"Hľadať…"), key(Ctrl, Qt::Key_F));
    addMain(search, Entry::FindNext, text(u"Hľadať ďalej"), key({}, Qt::Key_F3));
    addMain(search, Entry::FindEverywhere, text(u"Hľadať všade…"), key(Shift | Ctrl, Qt::Key_F));
    addMain(search, Entry::LinksHere, text(u"Odkazy na túto poznámku"),
            key(Shift | Ctrl, Qt::Key_L));
    addMain(search, Entry::CheckLinks, text(u"Skontrolovať odkazy"), key(Shift | Ctrl, Qt::Key_K));

    // The grouping differs from the popup, where word wrap, font and zoom stand under the view
    // submenu. Entries are matched by name, not by position, so the two layouts can change
    // independently.
    QMenu *format = addMainMenu(nullptr, "mmiFormat", text(u"Formát"));
    addMain(format, Entry::WordWrap, text(u"Zalomiť"), key(Alt, Qt::Key_W));
    QAction *formatSeparator = format->addSeparator();
    formatSeparator->setObjectName(QStringLiteral("miFormatN1"));
    m_actions.insert(formatSeparator->objectName(), formatSeparator);
    addMain(format, Entry::Font, text(u"Písmo"), key(Alt, Qt::Key_F));
    addMain(format, Entry::ZoomIn, text(u"Zväčšiť"), key(Ctrl | Keypad, Qt::Key_Plus));
    addMain(format, Entry::ZoomOut, text(u"Zmenšiť"), key(Ctrl | Keypad, Qt::Key_Minus));
    addMain(format, Entry::ZoomDefault, text(u"Pôvodná veľkosť"),
            key(Ctrl | Keypad, Qt::Key_Asterisk));

    QMenu *view = addMainMenu(nullptr, "mmiView", text(u"Zobraziť"));
    addMain(view, Entry::HardSpaceVisible, text(u"Zobraziť pevné medzery"),
            key(Alt, Qt::Key_Space));
    addMain(view, Entry::FullScreen, text(u"Prepnúť celoobrazovkový mód"),
            key({}, Qt::Key_F11));
    // Being checkable, this action flips its own mark each time it is triggered, whether by F7 or
    // through the popup line. The popup's spelling entry is a separate action with a mark of its
    // own.
    addMain(view, Entry::Spelling, text(u"Kontrola pravopisu"), key({}, Qt::Key_F7))
        ->setCheckable(true);

    QMenu *go = addMainMenu(nullptr, nameOf(Entry::GoMenu), text(u"Choď na"));
    addMain(go, Entry::Content, text(u"Obsah"), key(Alt, Qt::Key_F1));
    addMain(go, Entry::Notes, text(u"Poznámky"), key(Alt, Qt::Key_F2));
    // This entry, like the two other "Next" ones in this function, has no line in the popup, so
    // its shortcut is the way a user reaches it.
    addMain(go, Entry::NotesNext, QStringLiteral("Notes Next"), key(Shift | Alt, Qt::Key_F2));
    addMain(go, Entry::HowDoneIt, text(u"Ako na to"), key(Alt, Qt::Key_F3));
    addMain(go, Entry::HowDoneItNext, QStringLiteral("How done it Next"),
            key(Shift | Alt, Qt::Key_F3));
    addMain(go, Entry::RunLink, text(u"Odkaz vybraný v texte"), key({}, Qt::Key_F9));
    addMain(go, Entry::HistPrior, text(u"Predošlú položku v histórii"), key(Alt, Qt::Key_Left));
    addMain(go, Entry::HistNext, text(u"Nasledovnú položku v histórii"),
            key(Alt, Qt::Key_Right));
    addMain(go, Entry::QuickJump, text(u"Prejsť na poznámku…"), key(Ctrl, Qt::Key_G));

    QMenu *help = addMainMenu(nullptr, "mmiHelp", text(u"Pomoc"));
    addMain(help, Entry::ShowHelp, text(u"Manuál"), key({}, Qt::Key_F1));
    addMain(help, Entry::ShowHelpNext, QStringLiteral("Help Next"), key(Shift, Qt::Key_F1));
    addMain(help, Entry::About, text(u"O programe"), key(Ctrl, Qt::Key_F1));

    // The top-level entries are hidden, so no menu bar shows; the entries below stay
    // attached to the window, where their shortcuts work.
    const QList<QAction *> topLevel = m_mainMenu->actions();
    // Has to run after all the menus are filled, because an entry added later would not be
    // attached to the window. Each action directly on the bar must carry a menu, since menu() is
    // used here without a null check.
    for (QAction *top : topLevel) {
        top->setVisible(false);
        const QList<QAction *> entries = top->menu()->actions();
        for (QAction *entry : entries) {
            // A nested menu contributes its entries instead of itself, which is how the letter and
            // digit keys reach the window. Only one level is unfolded: entries of a menu nested
            // deeper would not be attached.
            if (entry->menu()) {
                window->addActions(entry->menu()->actions());
            } else if (!entry->isSeparator()) {
                window->addAction(entry);
            }
        }
    }
    m_mainMenu->hide();
    m_mainMenu->setFixedHeight(0);
}

// Makes a single pass over popupLines, with `current` remembering the submenu opened last. For the
// line pmiSave, `current` is the menu of pmiFiles; the new item is connected to mmiSave and then
// registered as pmiSave. The marks and the dictionary submenu are added after the loop, because
// they look up actions the loop has registered.
void MainMenus::buildPopup()
{
    m_popup = new QMenu(m_mainMenu->parentWidget());
    m_popup->setObjectName(QStringLiteral("PMenu"));
    QMenu *current = m_popup;
    for (const PopupLine &line : popupLines) {
        QAction *a = nullptr;
        switch (line.kind) {
        case PopupLine::Submenu:
            current = m_popup->addMenu(text(line.caption));
            a = current->menuAction();
            break;
        case PopupLine::Separator:
            a = current->addSeparator();
            break;
        case PopupLine::Item: {
            // The popup is attached to no control: its shortcuts are only displayed,
            // the main menu's entries carry the working ones.
            const QLatin1String keys(line.shortcutText);
            // QMenu shows what follows a tab in its shortcut column, so "Uložiť", a tab and
            // "Ctrl+S" look like a real shortcut without registering a second Ctrl+S beside the
            // one of mmiSave. Lines without a shortcut text get no tab.
            a = current->addAction(keys.isEmpty() ? text(line.caption)
                                                  : text(line.caption) + u'\t' + keys);
            QAction *command = action(line.command);
            // The command is the context object, so the connection ends if it is destroyed.
            // Whether the item is checkable is asked at the click, not here, because the marks are
            // set up only after the loop. With word wrap checked, a click first unchecks the item,
            // the lambda checks it again, and only then does the command run. setChecked() doesn't
            // emit triggered, so the lambda isn't entered again.
            connect(a, &QAction::triggered, command, [a, command] {
                // A check mark records a setting the command itself switches and
                // marks: the menu's own toggle is taken back first.
                if (a->isCheckable())
                    a->setChecked(!a->isChecked());
                command->trigger();
            });
            break;
        }
        }
        // Reached by all three kinds of line, so submenus and separators can be looked up by name
        // too; the lookup of pmiView below depends on it.
        a->setObjectName(QLatin1String(line.name));
        m_actions.insert(a->objectName(), a);
    }
    // The installed dictionaries, at the end of the view submenu after the spelling entry.
    QAction *spelling = action(Entry::PopupSpelling);
    spelling->setCheckable(true);
    // Adding a menu's action to another menu doesn't transfer ownership, so the popup is made the
    // parent here. The submenu is empty at this point.
    QMenu *dictionaries = new QMenu(text(u"Slovníky"), m_popup);
    QAction *dictionariesEntry = dictionaries->menuAction();
    dictionariesEntry->setObjectName(QLatin1String(nameOf(Entry::PopupDictionaries)));
    m_actions.insert(dictionariesEntry->objectName(), dictionariesEntry);
    // Appends at the end of the submenu, so the place right after spelling holds only while
    // pmiSpelling is the last line of the view group in popupLines. The table must also keep
    // pmiView as a submenu line, because the result is used unchecked.
    named(QStringLiteral("pmiView"))->menu()->addAction(dictionariesEntry);
    action(Entry::PopupFullScreen)->setCheckable(true);
    action(Entry::PopupWordWrap)->setCheckable(true);
    // Sets only the initial mark. It emits no triggered signal, so the word wrap command isn't run
    // by it.
    action(Entry::PopupWordWrap)->setChecked(true);
}
