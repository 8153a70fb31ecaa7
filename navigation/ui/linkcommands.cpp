/*
 * Builds the history controls and the text handlers and ties them to the navigator, the dispatcher
 * and the menu. Two callbacks lead back here: the navigator reports places to be recorded in the
 * history, and the dispatcher hands over topic names for GoToTopic. The constructor creates the
 * objects that connectMenu connects the actions to.
 */
#include "navigation/ui/linkcommands.h"

#include "navigation/ui/historycontrols.h"
#include "navigation/ui/linkdispatcher.h"
#include "navigation/ui/navigator.h"
#include "navigation/ui/texthandlers.h"
#include "storage/ui/memoedit.h"
#include "tree/ui/contenttree.h"

#include <QAction>

LinkCommands::LinkCommands(const Parts &parts, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
{
    m_history = new HistoryControls({parts.sbHistPrior, parts.sbHistNext, parts.lblNoteTitle,
                                     parts.memText, parts.window},
                                    parts.navigator, this);
    // Both this callback and the topic hook below capture this object, so neither may be called
    // after it is gone.
    parts.navigator->setHistoryRecorder(
        [this](TLink &current) { m_history->AddToHist(current); });
    TMemoEdit *editor = parts.editor;
    // The last part is a function, not a string, so the handlers get the section list's text as it
    // is at the time of each call.
    m_textHandlers = new TextHandlers({parts.memText, parts.notebook, parts.navigator, parts.dispatcher,
                                       parts.tvCntData, parts.browser,
                                       [editor] { return editor->TopicList->text; }},
                                      this);
    parts.dispatcher->setTopicHook([this](const QString &name) { GoToTopic(name); });
}

void LinkCommands::GoToTopic(const QString &name)
{
    m_parts.editor->OpenTopic(name);
    // Missing brackets are added: F1 and [F1 both become [F1]. A name that already has both, with
    // or without a title after them, is compared as it is.
    QString bracketed = name;
    if (!bracketed.startsWith(u'['))
        bracketed.prepend(u'[');
    if (!bracketed.contains(u']'))
        bracketed.append(u']');
    HiddenCombo *sections = m_parts.editor->TopicList;
    for (const QString &entry : std::as_const(sections->items)) {
        // The closing bracket keeps [1] from matching an entry that starts with [10]. The first
        // match wins, and without one this loop leaves the list's text alone.
        if (entry.startsWith(bracketed)) {
            sections->text = entry;
            break;
        }
    }
}

void LinkCommands::connectMenu(const MenuEntries &menu)
{
    connect(menu.runLink, &QAction::triggered, m_textHandlers, &TextHandlers::mmiRunLinkClick);
    connect(menu.protect, &QAction::triggered, m_textHandlers, &TextHandlers::switchProtection);
    connect(menu.renameItem, &QAction::triggered, m_parts.browser, &ContentTree::renameSelected);
    connect(menu.histPrior, &QAction::triggered, m_history, &HistoryControls::mmiHistPriorClick);
    connect(menu.histNext, &QAction::triggered, m_history, &HistoryControls::mmiHistNextClick);

    // The go-to commands: section, and whether from the start of the text.
    const struct
    {
        QAction *action;
        const char *identifier;
        bool fromStart;
    } goTo[] = {
        {menu.content, "1", true},         {menu.notes, "2", true},
        {menu.notesNext, "2", false},      {menu.howDoneIt, "3", true},
        {menu.howDoneItNext, "3", false},  {menu.showHelp, "F1", true},
        {menu.showHelpNext, "F1", false},  {menu.about, "0", false},
    };
    Navigator *navigator = m_parts.navigator;
    for (const auto &command : goTo) {
        // Entries such as notes and notesNext name the same section and differ only in the flag.
        const QString identifier = QLatin1String(command.identifier);
        const bool fromStart = command.fromStart;
        // The values are captured by copy because the table is gone when the action fires. With
        // the navigator as context, the connection ends when it is destroyed.
        connect(command.action, &QAction::triggered, navigator,
                [navigator, identifier, fromStart] {
                    navigator->GoToSection(identifier, fromStart);
                });
    }
}
