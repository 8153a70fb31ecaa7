#pragma once

#include <QString>

// The storage's own texts for the user, each written once.
namespace StorageText {

// The cause of a write that found no room left on the disk.
inline QString DiskFull()
{
    return QStringLiteral(u"disk je plný, na disku nie je dosť voľného miesta");
}

// Why a large file that is no text was not opened.
inline QString BinaryRefused(qint64 bytes)
{
    return QStringLiteral(u"súbor má %1 MB a nie je to text (obsahuje nulové alebo riadiace "
                          u"bajty), preto sa neotvorí")
        .arg(bytes / (1024 * 1024));
}

// The cause given when a file to be kept aside does not exist.
inline QString NoSuchFile() { return QStringLiteral(u"súbor neexistuje"); }

// What the reader guessed. %1 file name, %2 the code page's name.
inline QString GuessedCodePage()
{
    return QStringLiteral(u"Súbor %1 nie je zapísaný v UTF-8, načítal sa v kódovej "
                          u"stránke %2.");
}
// %1 file name, %2 how many bytes, %3 the code page's name.
inline QString GuessedStrayBytes()
{
    return QStringLiteral(u"Súbor %1 je v UTF-8, ale %2 jeho bajtov nepatrí k žiadnemu "
                          u"znaku: tie sa načítali po jednom v kódovej stránke %3, ostatný "
                          u"text ako UTF-8.");
}
// %1 file name.
inline QString GuessedNulBytes()
{
    return QStringLiteral(u"Súbor %1 obsahuje nulové bajty, aké v texte nebývajú; možno "
                          u"to nie je textový súbor.");
}
// %1 file name, %2 the form read.
inline QString GuessedUtf16()
{
    return QStringLiteral(u"Súbor %1 nemá značku poradia bajtov, ale vyzerá ako UTF-16: "
                          u"načítal sa ako %2.");
}
// %1 name of the kept copy.
inline QString OriginalKept()
{
    return QStringLiteral(u"Pôvodný súbor je uschovaný ako %1.");
}
// %1 why the copy failed, %2 file name.
inline QString OriginalNotKept()
{
    return QStringLiteral(u"Kópiu pôvodného súboru sa nepodarilo vytvoriť (%1); pri "
                          u"uložení sa súbor %2 prepíše.");
}

// What a partly read tree file leaves. %1 file name, %2 line number (from 1).
inline QString TreeReadPartly()
{
    return QStringLiteral(u"Súbor %1 sa nedá celý načítať: riadok %2 je odsadený "
                          u"o viac ako jednu úroveň.\nNavigačný strom obsahuje len "
                          u"položky pred týmto riadkom.\n");
}
// A tree file that a save would not write back the same. %1 file name.
inline QString TreeReadInexactly()
{
    return QStringLiteral(u"Súbor %1 sa nenačítal presne tak, ako je zapísaný (kódovanie, "
                          u"odsadenie alebo značka poradia bajtov), a pri uložení sa zmení.\n");
}
// %1 the reason the copy failed.
inline QString TreeNotKept()
{
    return QStringLiteral(u"Kópiu pôvodného súboru sa nepodarilo vytvoriť (%1), preto sa "
                          u"navigačný strom do neho nezapíše.");
}
// %1 file name, %2 the reason.
inline QString TreeUnreadable()
{
    return QStringLiteral(u"Súbor %1 sa nedá čítať: %2\nKým sa nenačíta, program do neho "
                          u"navigačný strom nezapíše.");
}

} // namespace StorageText
