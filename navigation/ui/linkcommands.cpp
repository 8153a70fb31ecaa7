#include "navigation/ui/linkcommands.h"

#include "navigation/ui/historycontrols.h"
#include "navigation/ui/navigator.h"
#include "navigation/ui/texthandlers.h"
#include "storage/ui/memoedit.h"
#include "tree/ui/linkdispatcher.h"
#include "tree/ui/contenttree.h"

#include <QAction>

LinkCommands::LinkCommands(const Parts &parts, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
{
    m_history = new HistoryControls({parts.sbHistPrior, parts.sbHistNext, parts.lblNoteTitle,
                                     parts.memText, parts.window},
                                    parts.navigator, parts.dispatcher, this);
    parts.navigator->setHistoryRecorder([this] { m_history->AddToHist(); });
    TMemoEdit *editor = parts.editor;
    m_textHandlers = new TextHandlers({parts.memText, parts.notebook, parts.navigator, parts.dispatcher,
                                       parts.tvCntData, parts.browser,
                                       [editor] { return editor->TopicList->text; }},
                                      this);
    parts.dispatcher->setTopicHook([this](const QString &name) { GoToTopic(name); });
}

void LinkCommands::GoToTopic(const QString &name)
{
    m_parts.editor->OpenTopic(name);
    QString bracketed = name;
    if (!bracketed.startsWith(u'['))
        bracketed.prepend(u'[');
    if (!bracketed.contains(u']'))
        bracketed.append(u']');
    HiddenCombo *sections = m_parts.editor->TopicList;
    for (const QString &entry : std::as_const(sections->items)) {
        if (entry.startsWith(bracketed)) {
            sections->text = entry;
            break;
        }
    }
}

void LinkCommands::connectMenu(const std::function<QAction *(const QString &name)> &action)
{
    const auto on = [&action](const char *name, auto *receiver, auto slot) {
        connect(action(QLatin1String(name)), &QAction::triggered, receiver, slot);
    };
    on("mmiRunLink", m_textHandlers, &TextHandlers::mmiRunLinkClick);
    on("mmiProtect", m_textHandlers, &TextHandlers::switchProtection);
    on("mmiRenameItem", m_parts.browser, &ContentTree::renameSelected);
    on("mmiHistPrior", m_history, &HistoryControls::mmiHistPriorClick);
    on("mmiHistNext", m_history, &HistoryControls::mmiHistNextClick);

    // The go-to commands: section, and whether from the start of the text.
    const struct
    {
        const char *action;
        const char *identifier;
        bool fromStart;
    } goTo[] = {
        {"mmiContent", "1", true},         {"mmiNotes", "2", true},
        {"mmiNotesNext", "2", false},      {"mmiHowDoneIt", "3", true},
        {"mmiHowDoneItNext", "3", false},  {"mmiShowHelp", "F1", true},
        {"mmiShowHelpNext", "F1", false},  {"mmiAbout", "0", false},
    };
    Navigator *navigator = m_parts.navigator;
    for (const auto &command : goTo) {
        const QString identifier = QLatin1String(command.identifier);
        const bool fromStart = command.fromStart;
        connect(action(QLatin1String(command.action)), &QAction::triggered, navigator,
                [navigator, identifier, fromStart] {
                    navigator->GoToSection(identifier, fromStart);
                });
    }
}
