#pragma once

#include "tree/link.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

class DesktopOpener;
class QPlainTextEdit;

// Acts on one link: decodes it into the current link, then hands its outside target
// to the desktop or moves the notebook editor to the place it names (text, a section
// address, a bracketed topic). Every way of following a link ends here.
class LinkDispatcher
{
public:
    // Shows a bracketed topic; the window sets it (the topic lives in the editor state
    // and the section list, which the window owns).
    using TopicHook = std::function<void(const QString &name)>;

    // The opener is not owned; without one the desktop's own (SystemDesktopOpener) is used.
    explicit LinkDispatcher(QPlainTextEdit *memo, DesktopOpener *opener = nullptr);
    ~LinkDispatcher();

    LinkDispatcher(const LinkDispatcher &) = delete;
    LinkDispatcher &operator=(const LinkDispatcher &) = delete;

    // Accepts any text. Links typed tHome ... tDirUp (1-8) are decoded but do nothing.
    void OpenLink(QStringView linkText);

    // Asks the desktop to open a target; a target holding "//" gets its spaces as "%20".
    void ShellOpen(QStringView target);

    void setTopicHook(TopicHook hook);

    // The last link acted on; the window's other parts read and amend it.
    TLink &CurrentLink();
    const TLink &CurrentLink() const;

private:
    void GoToText(QStringView text);
    void GoToTopic(const QString &name);

    QPlainTextEdit *m_memo = nullptr;
    std::unique_ptr<DesktopOpener> m_systemOpener;
    DesktopOpener *m_opener = nullptr;
    TopicHook m_topicHook;
    TLink m_current;
};
