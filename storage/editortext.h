#pragma once

#include <QObject>
#include <QString>

class QTextDocument;

// The editor's whole text as the notebook stores it: hard spaces kept, lines broken
// by '\n'. (QTextDocument::toPlainText() would turn every hard space into an ordinary
// space, which destroys header lines and section addresses.)
QString DocumentText(const QTextDocument *document);

// A cached DocumentText of one document, rebuilt only after the document changed, so
// searches that run on every followed link do not copy a large notebook each time.
class EditorText : public QObject
{
    Q_OBJECT

public:
    explicit EditorText(QTextDocument *document, QObject *parent = nullptr);

    const QString &text() const;

private:
    QTextDocument *m_document = nullptr;
    mutable QString m_text;
    mutable bool m_stale = true;
};
