#pragma once

#include <QString>

#include <cstdint>

// Version record of the program, filled once at start-up. Only the product version
// code is consulted (by the link dispatcher, "2" meaning this edition).
struct TVersion
{
    std::int32_t Number1 = 0;
    std::int32_t Number2 = 0;
    std::int32_t Number3 = 0;
    std::int32_t Number4 = 0;
    QString ProductVersionCode;
    QString Maker;
    QString Description;
    QString VersionText;
    QString InternalName;
    QString ProductTitle;
    QString FamilyTitle;
};

namespace AppInfo {

inline TVersion Version()
{
    return {2,
            1,
            0,
            1,
            QStringLiteral("2"),
            QStringLiteral("Tarn"),
            QStringLiteral("A hypertext notebook: one plain text with a navigation tree"),
            QStringLiteral("2.1.2.0"),
            QStringLiteral("Orvel_2_1_2_0"),
            QStringLiteral("TARN - Notebook"),
            QStringLiteral("Tarn hypertext notebooks")};
}

} // namespace AppInfo
