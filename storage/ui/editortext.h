#pragma once

#include <QObject>
#include <QString>

class QTextDocument;

// The editor's whole text as the notebook stores it: hard spaces kept, lines broken
// by '\n'. (QTextDocument::toPlainText() would turn every hard space into an ordinary
// space, which destroys header lines and section addresses.)
QString DocumentText(const QTextDocument *document);

// A cached DocumentText of one document, kept across changes, so searches that run on
// every followed link do not copy a large notebook each time. After an edit only the
// stretch that changed is read from the document again (copying a 50 MB notebook whole
// takes far longer than a keystroke's worth of splicing).
class EditorText : public QObject
{
    Q_OBJECT

public:
    explicit EditorText(QTextDocument *document, QObject *parent = nullptr);

    // The one cached text of `document`, made on first use and owned by the document,
    // so every part of the program that reads the editor's text shares one copy.
    static EditorText &of(QTextDocument *document);

    const QString &text() const;

    // True when text() can answer without reading from the document first.
    bool isCurrent() const { return !m_stale && !m_dirty; }

private:
    void noteChange(int position, int removed, int added);
    void noteChanged();

    QTextDocument *m_document = nullptr;
    mutable QString m_text;
    mutable bool m_stale = true;
    // The changes since m_text was last brought up to date, as one window: m_text's
    // [m_dirtyFrom, m_dirtyTo) stands for the document's [m_dirtyFrom, m_dirtyTo +
    // m_growth); everything before and after it is unchanged.
    mutable bool m_dirty = false;
    mutable qsizetype m_dirtyFrom = 0;
    mutable qsizetype m_dirtyTo = 0;
    mutable qsizetype m_growth = 0;
    bool m_changeNoted = false;
};
