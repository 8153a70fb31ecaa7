#pragma once

#include "storage/answer.h"
#include "tree/link.h"

#include <QSet>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

class DesktopOpener;
class NotebookDocument;
class QPlainTextEdit;

// Acts on one link: decodes it into the current link, then hands its outside target
// to the desktop or moves the notebook editor to the place it names (text, a section
// address, a bracketed topic). Every way of following a link ends here. A target that
// would run code (a program, a script, a desktop entry) is run only after the user said
// yes to it once in this run, and never on a mere move through the tree.
class LinkDispatcher
{
public:
    // Shows a bracketed topic; the window sets it (the topic lives in the editor state
    // and the section list, which the window owns).
    using TopicHook = std::function<void(const QString &name)>;
    // A yes/no question to the user.
    using Question = std::function<Answer(const QString &caption, const QString &text)>;

    // The question before a target that runs code; %1 the target's full name, %2 what
    // kind of file it is.
    static const QString RunCaption;
    static const QString RunQuestion;

    // The opener is not owned; without one the desktop's own (SystemDesktopOpener) is used.
    // Without `ask`, targets that would run code are never opened.
    // `notebook` is the document of `memo`.
    LinkDispatcher(QPlainTextEdit *memo, NotebookDocument &notebook,
                   DesktopOpener *opener = nullptr, Question ask = {});
    ~LinkDispatcher();

    LinkDispatcher(const LinkDispatcher &) = delete;
    LinkDispatcher &operator=(const LinkDispatcher &) = delete;

    // Accepts any text. Links typed tHome ... tDirUp (1-8) are decoded but do nothing.
    // With `mayRunCode` false (a mere move through the tree) a target that would run
    // code is left alone, without a question.
    void OpenLink(QStringView linkText, bool mayRunCode = true);

    // Asks the desktop to open a target; a target holding "//" gets its spaces as "%20".
    // A target that would run code is asked about first (see OpenLink).
    void ShellOpen(QStringView target, bool mayRunCode = true);

    void setTopicHook(TopicHook hook);

    // The last link acted on; the window's other parts read and amend it.
    TLink &CurrentLink();
    const TLink &CurrentLink() const;

private:
    void GoToText(QStringView text);
    void GoToTopic(const QString &name);

    QPlainTextEdit *m_memo = nullptr;
    NotebookDocument &m_notebook;
    std::unique_ptr<DesktopOpener> m_systemOpener;
    DesktopOpener *m_opener = nullptr;
    TopicHook m_topicHook;
    Question m_ask;
    // Full names of the targets that run code which the user let run in this run.
    QSet<QString> m_allowedToRun;
    TLink m_current;
};
