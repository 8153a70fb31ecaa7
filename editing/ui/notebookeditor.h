#pragma once

#include <QPlainTextEdit>
#include <QString>

#include <functional>

class QMimeData;

// The notebook editor: a plain-text editor whose copy, cut, paste and drag and drop carry
// the notebook's text exactly. (Qt's own plain-text form of a selection turns every hard
// space into an ordinary space, which breaks header lines and section addresses.)
class NotebookEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    // The type that carries text from one place of the program to another; other programs
    // get the same text as text/plain.
    static const QString TextMimeType;

    // Turns a piece of text from the form the editor holds into the form the notebook's
    // file holds, or back.
    using Conversion = std::function<QString(QString text)>;

    explicit NotebookEditor(QWidget *parent = nullptr);

    // How the text the editor holds differs from the file's: characters the editor
    // cannot hold stand there as others (the window knows which). Without them the two
    // are the same.
    void setConversions(Conversion toStored, Conversion toEditor);

    // The selection as the file would hold it: lines ended by '\n', hard spaces kept.
    QString selectedStoredText() const;

protected:
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    Conversion m_toStored;
    Conversion m_toEditor;
};
