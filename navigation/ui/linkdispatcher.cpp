/*
 * Parses the text of a link and sends it one of three ways: to the desktop opener, to the topic
 * hook, or to a search in the editor. The parsed link stays in m_current, where callers can read
 * and change it through CurrentLink. A target that would run code is opened only after the user
 * agrees, and that consent is remembered by file name as long as the dispatcher lives.
 */
#include "navigation/ui/linkdispatcher.h"

#include "editing/ui/findinmemo.h"
#include "tree/linktargets.h"
#include "tree/ui/systemdesktopopener.h"

#include <QDir>

namespace {

QString kindName(LinkTargets::CodeKind kind)
{
    switch (kind) {
    case LinkTargets::CodeKind::Script:
        return QStringLiteral(u"skript");
    case LinkTargets::CodeKind::DesktopEntry:
        return QStringLiteral(u"spúšťač programu (.desktop)");
    default:
        return QStringLiteral(u"program");
    }
}

} // namespace

const QString LinkDispatcher::RunCaption = QStringLiteral(u"Spustiť program?");
const QString LinkDispatcher::RunQuestion =
    QStringLiteral(u"Spustiť „%1“?\n\nOdkaz vedie na %2: po otvorení sa spustí s vašimi "
                   u"právami. Spúšťajte len to, čomu dôverujete.");

LinkDispatcher::LinkDispatcher(QPlainTextEdit *memo, NotebookDocument &notebook,
                               DesktopOpener *opener, Question ask)
    : m_memo(memo)
    , m_notebook(notebook)
    , m_opener(opener)
    , m_ask(std::move(ask))
{
    // An opener passed in stays the caller's; only the one made here is owned.
    if (!m_opener) {
        m_systemOpener = std::make_unique<SystemDesktopOpener>();
        m_opener = m_systemOpener.get();
    }
}

LinkDispatcher::~LinkDispatcher() = default;

void LinkDispatcher::OpenLink(QStringView linkText, bool mayRunCode)
{
    m_current = LinkCodec::ParseLink(linkText);
    // The way is chosen from a copy, so a hook that changes m_current while the link is being
    // followed does not alter the strings in use. A link that is not followed still becomes the
    // current one.
    const TLink link = m_current;

    if (!LinkCodec::IsFollowed(link))
        return;
    // The first part that is filled in decides: target, topic, anchor, then caption. A link with
    // both a target and a topic only opens the target.
    if (!link.Target.isEmpty()) {
        ShellOpen(link.Target, mayRunCode);
        return;
    }
    if (!link.Topic.isEmpty()) {
        GoToTopic(link.Topic);
        return;
    }
    if (link.Anchor.startsWith(u'[')) {
        GoToTopic(link.Anchor);
        // A bracketed anchor is really a topic, and is noted as one once the hook has returned.
        m_current.Topic = link.Anchor;
    } else if (!link.Anchor.isEmpty()) {
        GoToText(link.Anchor);
    } else {
        GoToText(link.Caption);
    }
}

void LinkDispatcher::ShellOpen(QStringView target, bool mayRunCode)
{
    const QString directory = QDir::currentPath();
    const LinkTargets::CodeKind kind = LinkTargets::RunsCode(target, directory);
    if (kind != LinkTargets::CodeKind::None) {
        // Without permission from the caller, or without a way to ask, the target is not opened.
        if (!mayRunCode || !m_ask)
            return;
        const QString name = QDir::toNativeSeparators(
            LinkTargets::UrlForTarget(target, directory).toLocalFile());
        if (!m_allowedToRun.contains(name)) {
            // The two-argument form of arg fills both places in one pass, so a file name
            // containing %2 is left intact. A refusal is not remembered, and the next attempt asks
            // again.
            if (m_ask(RunCaption, RunQuestion.arg(name, kindName(kind))) != Answer::Yes)
                return;
            m_allowedToRun.insert(name);
        }
    }
    m_opener->open(LinkTargets::EscapeSpaces(target));
}

void LinkDispatcher::setTopicHook(TopicHook hook)
{
    m_topicHook = std::move(hook);
}

TLink &LinkDispatcher::CurrentLink()
{
    return m_current;
}

const TLink &LinkDispatcher::CurrentLink() const
{
    return m_current;
}

void LinkDispatcher::GoToText(QStringView text)
{
    FindInMemo(m_memo, m_notebook, text, -1);
}

void LinkDispatcher::GoToTopic(const QString &name)
{
    // Until a hook is set, topic links lead nowhere.
    if (m_topicHook)
        m_topicHook(name);
}
