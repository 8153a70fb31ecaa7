#include "app/mainmenus.h"

#include "app/keypadshortcuts.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace {

constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Alt = Qt::AltModifier;
constexpr auto Keypad = Qt::KeypadModifier;

QKeyCombination key(Qt::KeyboardModifiers modifiers, Qt::Key k)
{
    return QKeyCombination(modifiers, k);
}

// One line of the popup menu: its name, the main-menu entry whose command it runs
// (none for a submenu or separator), the caption and the shortcut it displays.
// A submenu line opens a submenu that takes the following lines up to the next one.
struct PopupLine
{
    enum Kind { Submenu, Item, Separator };
    Kind kind;
    const char *name;
    const char *command;
    const char16_t *caption;
    const char *shortcutText;
};

const PopupLine popupLines[] = {
    {PopupLine::Submenu, "pmiFiles", nullptr, u"Súbor", ""},
    {PopupLine::Item, "pmiReload", "mmiReload", u"Znovu načítať z disku", "Ctrl+R"},
    {PopupLine::Item, "pmiLoadBackUp", "mmiLoadBackUp", u"Načítať zo zálohy", "Shift+Ctrl+R"},
    {PopupLine::Separator, "pmiFilesN1", nullptr, u"", ""},
    {PopupLine::Item, "pmiSave", "mmiSave", u"Uložiť", "Ctrl+S"},
    {PopupLine::Item, "pmiBackUp", "mmiBackUp", u"Uložiť ako zálohu", "Shift+Ctrl+S"},
    {PopupLine::Submenu, "pmiEdit", nullptr, u"Upraviť", ""},
    {PopupLine::Item, "pmiNewNote", "mmiNewItem", u"Nová poznámka", "Ctrl+N"},
    {PopupLine::Item, "pmiNewSubNote", "mmiNewSubItem", u"Nová podpoznámka", "Shift+Ctrl+N"},
    {PopupLine::Separator, "pmiEditN1", nullptr, u"", ""},
    {PopupLine::Item, "pmiUnderline", "mmiUnderline", u"Podčiarknuť", "Ctrl+U"},
    {PopupLine::Separator, "pmiEditN2", nullptr, u"", ""},
    {PopupLine::Item, "pmiDateTime", "mmiDateTime", u"Dátum a čas", "Ctrl+D"},
    {PopupLine::Item, "pmiHardSpace", "mmiHardSpaceVisible", u"Pevná medzera",
     "Shift+Ctrl+Space"},
    {PopupLine::Separator, "pmiEditN3", nullptr, u"", ""},
    {PopupLine::Item, "pmiProtect", "mmiProtect", u"Prepnúť ochranu sekcie", "Alt+klik"},
    {PopupLine::Item, "pmiRenameItem", "mmiRenameItem", u"Premenovať položku stromu", "F2"},
    {PopupLine::Submenu, "pmiSearch", nullptr, u"Hľadať", ""},
    {PopupLine::Item, "pmiFind", "mmiFind", u"Hľadať…", "Ctrl+F"},
    {PopupLine::Item, "pmiFindNext", "mmiFindNext", u"Hľadať ďalej", "F3"},
    {PopupLine::Item, "pmiFindEverywhere", "mmiFindEverywhere", u"Hľadať všade…",
     "Shift+Ctrl+F"},
    {PopupLine::Item, "pmiLinksHere", "mmiLinksHere", u"Odkazy na túto poznámku",
     "Shift+Ctrl+L"},
    {PopupLine::Item, "pmiCheckLinks", "mmiCheckLinks", u"Skontrolovať odkazy", "Shift+Ctrl+K"},
    {PopupLine::Submenu, "pmiView", nullptr, u"Zobraziť", ""},
    {PopupLine::Item, "pmiFullScreen", "mmiFullScreen", u"Prepnúť celoobrazovkový mód",
     "F11"},
    {PopupLine::Separator, "pmiVieN1", nullptr, u"", ""},
    {PopupLine::Item, "pmiWordWrap", "mmiWordWrap", u"Zalomiť", "Alt+W"},
    {PopupLine::Separator, "pmiViewN2", nullptr, u"", ""},
    {PopupLine::Item, "pmiFont", "mmiFont", u"Písmo", "Alt+F"},
    {PopupLine::Separator, "pmiViewN3", nullptr, u"", ""},
    {PopupLine::Item, "pmiZoomIn", "mmiZoomIn", u"Zväčšiť", "Ctrl+Num +"},
    {PopupLine::Item, "pmiZoomOut", "mmiZoomOut", u"Zmenšiť", "Ctrl+Num -"},
    {PopupLine::Item, "pmiZoomDefault", "mmiZoomDefault", u"Pôvodná veľkosť", "Ctrl+Num *"},
    {PopupLine::Separator, "pmiViewN4", nullptr, u"", ""},
    {PopupLine::Item, "pmiHardSpaceVisible", "mmiHardSpaceVisible",
     u"Zobraziť pevné medzery", "Alt+Space"},
    {PopupLine::Submenu, "pmiGo", nullptr, u"Choď na", ""},
    {PopupLine::Item, "pmiContent", "mmiContent", u"Obsah", "Alt+F1"},
    {PopupLine::Item, "pmiNotes", "mmiNotes", u"Poznámky", "Alt+F2"},
    {PopupLine::Item, "pmiHowDoneIt", "mmiHowDoneIt", u"Ako na to", "Alt+F3"},
    {PopupLine::Item, "pmiRunLink", "mmiRunLink", u"Odkaz vybraný v texte", "F9"},
    {PopupLine::Item, "pmiHistPrior", "mmiHistPrior", u"Predošlú položku v histórii",
     "Alt+Left"},
    {PopupLine::Item, "pmiHistNext", "mmiHistNext", u"Nasledovnú položku v histórii",
     "Alt+Right"},
    {PopupLine::Item, "pmiQuickJump", "mmiQuickJump", u"Prejsť na poznámku…", "Ctrl+G"},
    {PopupLine::Submenu, "pmiHelp", nullptr, u"Pomoc", ""},
    {PopupLine::Item, "pmiShowHelp", "mmiShowHelp", u"Manuál", "F1"},
    {PopupLine::Item, "pmiAbout", "mmiAbout", u"O programe", "Ctrl+F1"},
};

QString text(const char16_t *s)
{
    return QString::fromUtf16(s);
}

} // namespace

MainMenus::MainMenus(QWidget *window)
    : QObject(window)
{
    buildMainMenu(window);
    buildPopup();
    new KeypadShortcuts(window);
}

QAction *MainMenus::action(const QString &name) const
{
    return m_actions.value(name, nullptr);
}

QAction *MainMenus::addMain(QMenu *menu, const char *name, const QString &caption,
                            QKeyCombination shortcut)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    if (shortcut.key() != Qt::Key_unknown)
        a->setShortcut(QKeySequence(shortcut));
    m_actions.insert(a->objectName(), a);
    return a;
}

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
    m_mainMenu->setNativeMenuBar(false);

    QMenu *files = addMainMenu(nullptr, "mmiFiles", text(u"Súbor"));
    addMain(files, "mmiReload", text(u"Znovu načítať z disku"), key(Ctrl, Qt::Key_R));
    addMain(files, "mmiLoadBackUp", text(u"Načítať zo zálohy"), key(Shift | Ctrl, Qt::Key_R));
    addMain(files, "mmiSave", text(u"Uložiť"), key(Ctrl, Qt::Key_S));
    addMain(files, "mmiBackUp", text(u"Uložiť ako zálohu"), key(Shift | Ctrl, Qt::Key_S));

    QMenu *edit = addMainMenu(nullptr, "mmiEdit", text(u"Upraviť"));
    addMain(edit, "mmiNewItem", text(u"Nová poznámka"), key(Ctrl, Qt::Key_N));
    addMain(edit, "mmiNewSubItem", text(u"Nová podpoznámka"), key(Shift | Ctrl, Qt::Key_N));
    addMain(edit, "mmiUnderline", text(u"Podčiarknuť"), key(Ctrl, Qt::Key_U));
    addMain(edit, "mmiDateTime", text(u"Dátum a čas"), key(Ctrl, Qt::Key_D));
    addMain(edit, "mmiHardSpace", text(u"Pevná medzera"), key(Shift | Ctrl, Qt::Key_Space));
    // Second ways to what Alt+click does, for window managers that take Alt+click.
    addMain(edit, "mmiProtect", text(u"Prepnúť ochranu sekcie"));
    // F2 renames the selected tree item from the editor as well as in the tree.
    addMain(edit, "mmiRenameItem", text(u"Premenovať položku stromu"), key({}, Qt::Key_F2));
    // Superscript typing keys; the editor's key handler gives them their meaning.
    QMenu *insertChar = addMainMenu(edit, "MenuItem1", QStringLiteral("InsertChar"));
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QByteArray name = QByteArray("MenuItemChar") + c;
        addMain(insertChar, name.constData(), QString(QLatin1Char(c)),
                key(Ctrl | Alt, Qt::Key(Qt::Key_A + (c - 'A'))));
    }
    for (char c = '1'; c <= '3'; ++c) {
        const QByteArray name = QByteArray("MenuItemDigit") + c;
        addMain(insertChar, name.constData(), QString(QLatin1Char(c)),
                key(Ctrl | Alt | Keypad, Qt::Key(Qt::Key_1 + (c - '1'))));
    }

    QMenu *search = addMainMenu(nullptr, "mmiSearch", text(u"Hľadať"));
    addMain(search, "mmiFind", text(u"Hľadať…"), key(Ctrl, Qt::Key_F));
    addMain(search, "mmiFindNext", text(u"Hľadať ďalej"), key({}, Qt::Key_F3));
    addMain(search, "mmiFindEverywhere", text(u"Hľadať všade…"), key(Shift | Ctrl, Qt::Key_F));
    addMain(search, "mmiLinksHere", text(u"Odkazy na túto poznámku"),
            key(Shift | Ctrl, Qt::Key_L));
    addMain(search, "mmiCheckLinks", text(u"Skontrolovať odkazy"), key(Shift | Ctrl, Qt::Key_K));

    QMenu *format = addMainMenu(nullptr, "mmiFormat", text(u"Formát"));
    addMain(format, "mmiWordWrap", text(u"Zalomiť"), key(Alt, Qt::Key_W));
    QAction *formatSeparator = format->addSeparator();
    formatSeparator->setObjectName(QStringLiteral("miFormatN1"));
    m_actions.insert(formatSeparator->objectName(), formatSeparator);
    addMain(format, "mmiFont", text(u"Písmo"), key(Alt, Qt::Key_F));
    addMain(format, "mmiZoomIn", text(u"Zväčšiť"), key(Ctrl | Keypad, Qt::Key_Plus));
    addMain(format, "mmiZoomOut", text(u"Zmenšiť"), key(Ctrl | Keypad, Qt::Key_Minus));
    addMain(format, "mmiZoomDefault", text(u"Pôvodná veľkosť"),
            key(Ctrl | Keypad, Qt::Key_Asterisk));

    QMenu *view = addMainMenu(nullptr, "mmiView", text(u"Zobraziť"));
    addMain(view, "mmiHardSpaceVisible", text(u"Zobraziť pevné medzery"),
            key(Alt, Qt::Key_Space));
    addMain(view, "mmiFullScreen", text(u"Prepnúť celoobrazovkový mód"),
            key({}, Qt::Key_F11));

    QMenu *go = addMainMenu(nullptr, "mmiGo", text(u"Choď na"));
    addMain(go, "mmiContent", text(u"Obsah"), key(Alt, Qt::Key_F1));
    addMain(go, "mmiNotes", text(u"Poznámky"), key(Alt, Qt::Key_F2));
    addMain(go, "mmiNotesNext", QStringLiteral("Notes Next"), key(Shift | Alt, Qt::Key_F2));
    addMain(go, "mmiHowDoneIt", text(u"Ako na to"), key(Alt, Qt::Key_F3));
    addMain(go, "mmiHowDoneItNext", QStringLiteral("How done it Next"),
            key(Shift | Alt, Qt::Key_F3));
    addMain(go, "mmiRunLink", text(u"Odkaz vybraný v texte"), key({}, Qt::Key_F9));
    addMain(go, "mmiHistPrior", text(u"Predošlú položku v histórii"), key(Alt, Qt::Key_Left));
    addMain(go, "mmiHistNext", text(u"Nasledovnú položku v histórii"),
            key(Alt, Qt::Key_Right));
    addMain(go, "mmiQuickJump", text(u"Prejsť na poznámku…"), key(Ctrl, Qt::Key_G));

    QMenu *help = addMainMenu(nullptr, "mmiHelp", text(u"Pomoc"));
    addMain(help, "mmiShowHelp", text(u"Manuál"), key({}, Qt::Key_F1));
    addMain(help, "mmiShowHelpNext", QStringLiteral("Help Next"), key(Shift, Qt::Key_F1));
    addMain(help, "mmiAbout", text(u"O programe"), key(Ctrl, Qt::Key_F1));

    // The top-level entries are hidden, so no menu bar shows; the entries below stay
    // attached to the window, where their shortcuts work.
    const QList<QAction *> topLevel = m_mainMenu->actions();
    for (QAction *top : topLevel) {
        top->setVisible(false);
        const QList<QAction *> entries = top->menu()->actions();
        for (QAction *entry : entries) {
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
            a = current->addAction(text(line.caption) + QLatin1Char('\t')
                                   + QLatin1String(line.shortcutText));
            QAction *command = action(QLatin1String(line.command));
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
        a->setObjectName(QLatin1String(line.name));
        m_actions.insert(a->objectName(), a);
    }
    action(QStringLiteral("pmiFullScreen"))->setCheckable(true);
    action(QStringLiteral("pmiWordWrap"))->setCheckable(true);
    action(QStringLiteral("pmiWordWrap"))->setChecked(true);
}
