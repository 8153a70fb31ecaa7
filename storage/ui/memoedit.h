#pragma once

#include "storage/standins.h"

#include <QString>
#include <QStringList>

class NotebookDocument;
class QPlainTextEdit;
class WorkProgress;

// The bracket topic last opened: a line starting with "[" + name + "]" and the lines
// under it.
struct T_Topic
{
    QString Name;   // with its brackets
    QString Header; // the topic's header line
    QString Body;   // the lines under the header, each ended by '\n'
};

// A hidden combo box kept as data: its items and its edit text.
struct HiddenCombo
{
    QStringList items;
    QString text;
};

// The editor state: the notebook editor, the file it shows and what was read from
// it, shared by loading, editing and navigation.
struct TMemoEdit
{
    enum class LoadResult {
        SameFile, // the name is the file already shown; nothing was read
        Missing,  // no such file; nothing changed
        Failed,   // the file exists but could not be read; nothing changed
        Loaded,
    };

    QPlainTextEdit *Memo = nullptr;
    NotebookDocument *Notebook = nullptr; // Memo's document, with its kept views
    QString *TopicMemo = nullptr;   // receives the body of a bracket topic
    HiddenCombo *TopicList = nullptr; // the section list
    QString Directory;
    QString FileName;
    QString Encoding = QStringLiteral("UTF-8");
    T_Topic CurrentTopic;
    // Why the last load failed.
    QString LastError;
    // After a load that had to guess how to read the file: what was guessed and where
    // the original bytes were kept, for the user; "" otherwise.
    QString LoadNotice;
    // The characters of the loaded text that stand in the editor for others (see
    // StandIns): the text to store is EditorStandIns.fromEditor() of the editor's text.
    StandIns EditorStandIns;

    // Shows `text` (editor form) behind `prefix` as unsaved changes of the file already
    // loaded, such as a recovered copy of them.
    void ShowUnsavedText(QString text, const QString &prefix);

    // Reads text file `name` into the editor, behind `prefix`, unless it is the file
    // already shown; `progress` hears how far it has come, up to LoadedPercent.
    static constexpr int LoadedPercent = 95;
    LoadResult LoadTextFile(const QString &name, const QString &prefix = {},
                            WorkProgress *progress = nullptr);

    // Opens bracket topic `name` (bracketed or bare): selects the name in its header
    // line and copies the topic into CurrentTopic and TopicMemo.
    void OpenTopic(const QString &name);
    T_Topic ExtractTopic(const QString &name);
    // The first line starting with `bracketedName`, caret put at its start; 0 (caret
    // left alone) when there is none.
    int FindTopicLine(const QString &bracketedName);
};
