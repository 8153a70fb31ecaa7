/*
 * Decodes a link's text and follows one route for it, in a fixed order: outside target, topic,
 * anchor, and last the caption. Targets go to the desktop opener, topics to the hook, and plain
 * text to a search in the memo. The decoded link stays in m_current for callers to read or change.
 */
#include "tree/ui/linkdispatcher.h"

#include "editing/ui/findinmemo.h"
#include "tree/linktargets.h"
#include "tree/ui/systemdesktopopener.h"

namespace {

constexpr qint32 FileNodeType = 9;  // "tFile"
constexpr qint32 TopicNodeType = 10; // "tTopic"

} // namespace

LinkDispatcher::LinkDispatcher(QPlainTextEdit *memo, DesktopOpener *opener)
    : m_memo(memo)
    , m_opener(opener)
{
    if (!m_opener) {
        m_systemOpener = std::make_unique<SystemDesktopOpener>();
        m_opener = m_systemOpener.get();
    }
}

LinkDispatcher::~LinkDispatcher() = default;

void LinkDispatcher::OpenLink(QStringView linkText)
{
    m_current = LinkCodec::ParseLink(linkText);
    // The hook can change the current link through CurrentLink(), so the routing below reads its
    // own copy.
    const TLink link = m_current;

    if (link.NodeType != 0 && link.NodeType != FileNodeType && link.NodeType != TopicNodeType)
        return;
    if (!link.Target.isEmpty()) {
        ShellOpen(link.Target);
        return;
    }
    if (!link.Topic.isEmpty()) {
        GoToTopic(link.Topic);
        return;
    }
    // An anchor "[x]" goes to the hook as a topic, while "x" is searched for as text.
    if (link.Anchor.startsWith(u'[')) {
        GoToTopic(link.Anchor);
        m_current.Topic = link.Anchor;
    } else if (!link.Anchor.isEmpty()) {
        GoToText(link.Anchor);
    } else {
        GoToText(link.Caption);
    }
}

void LinkDispatcher::ShellOpen(QStringView target)
{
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
    FindInMemo(m_memo, text, -1);
}

void LinkDispatcher::GoToTopic(const QString &name)
{
    if (m_topicHook)
        m_topicHook(name);
}
