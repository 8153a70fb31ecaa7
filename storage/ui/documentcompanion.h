#pragma once

#include <QString>
#include <QTextDocument>

// The one `Companion` of `document`, made on first use as a child the document owns:
// every part of the program that asks for it shares it, and it goes with the document.
// `Companion` is a QObject made as Companion(document, parent).
template<typename Companion>
Companion &DocumentCompanion(QTextDocument *document)
{
    auto *companion = document->findChild<Companion *>(QString(), Qt::FindDirectChildrenOnly);
    if (!companion)
        companion = new Companion(document, document);
    return *companion;
}
