#include "storage/standins.h"

#include <bitset>

namespace {

constexpr std::array<char16_t, 4> Special = {u'\u2028', u'\u2029', u'\uFDD0', u'\uFDD1'};
// Noncharacters the document leaves alone: U+FDD2 to U+FDEF.
constexpr char16_t FirstFree = u'\uFDD2';
constexpr char16_t LastFree = u'\uFDEF';

} // namespace

StandIns StandIns::For(QStringView text)
{
    StandIns standIns;
    bool needed = false;
    std::bitset<LastFree - FirstFree + 1> used;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= FirstFree && u <= LastFree)
            used.set(u - FirstFree);
        else if (u == Special[0] || u == Special[1] || u == Special[2] || u == Special[3])
            needed = true;
    }
    if (!needed)
        return standIns;
    // A text holding 27 or more of the free noncharacters leaves fewer than four: then the
    // text keeps its characters and the editor splits its lines there, as it would anyway.
    size_t next = 0;
    for (char16_t &standIn : standIns.m_chars) {
        while (next < used.size() && used.test(next))
            ++next;
        if (next == used.size())
            return StandIns();
        standIn = char16_t(FirstFree + next++);
    }
    return standIns;
}

void StandIns::toEditor(QString &text) const
{
    if (!active())
        return;
    for (size_t i = 0; i < Special.size(); ++i)
        text.replace(QChar(Special[i]), QChar(m_chars[i]));
}

QString StandIns::fromEditor(QStringView editorText) const
{
    QString text = editorText.toString();
    if (!active())
        return text;
    for (size_t i = 0; i < Special.size(); ++i)
        text.replace(QChar(m_chars[i]), QChar(Special[i]));
    return text;
}
