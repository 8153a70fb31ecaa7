#pragma once

#include <QString>
#include <QStringView>

#include <array>

// The editor's document breaks lines at U+2028 and U+2029 and takes U+FDD0 and U+FDD1
// for marks of its own, so a file's text holding them would come back changed from the
// editor. While such a text is in the editor, each of the four stands there as another
// noncharacter that the text does not hold, and goes back when the text is stored.
class StandIns
{
public:
    // The stand-ins for `text`: none when it holds none of the four characters.
    static StandIns For(QStringView text);

    bool active() const { return m_chars[0] != 0; }
    // Replaces the four characters by their stand-ins, in place.
    void toEditor(QString &text) const;
    // `editorText` with the stand-ins turned back.
    QString fromEditor(QStringView editorText) const;

private:
    // The stand-ins of U+2028, U+2029, U+FDD0 and U+FDD1, in that order; 0 when unused.
    std::array<char16_t, 4> m_chars{};
};
