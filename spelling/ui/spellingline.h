#pragma once

#include "spelling/wordrules.h"

#include <QList>
#include <QTextBlockUserData>

// What the spell checker found in one line (a block of the editor's document), kept on
// the block until its text, the way hard spaces are shown or the dictionaries change.
class SpellingLine : public QTextBlockUserData
{
public:
    size_t textHash = 0;
    qsizetype textLength = -1;
    bool hardSpacesShown = false;
    quint64 generation = 0;
    QList<WordRules::Word> unknown;
};
