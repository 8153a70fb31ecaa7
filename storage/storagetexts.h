#pragma once

#include <QString>

// The storage's own texts for the user, each written once.
namespace StorageText {

// The cause of a write that found no room left on the disk.
inline QString DiskFull()
{
    return QStringLiteral(u"disk je plný, na disku nie je dosť voľného miesta");
}

// A failed read or write for the user: %1 the cause in the user's words, %2 the file
// and the system's own words for it.
inline QString FailureWithDetail() { return QStringLiteral(u"%1 (podrobnosti: %2)"); }

// The causes of a failed read or write.
inline QString IsDirectory() { return QStringLiteral(u"na jeho mieste je adresár"); }
inline QString ReadOnlyFileSystem()
{
    return QStringLiteral(u"systém súborov je len na čítanie");
}
inline QString NoWritePermission() { return QStringLiteral(u"chýba povolenie na zápis"); }
inline QString NoReadPermission() { return QStringLiteral(u"chýba povolenie na čítanie"); }
inline QString FileTooBig()
{
    return QStringLiteral(u"súbor je príliš veľký pre tento systém súborov");
}
inline QString NoSuchFolder() { return QStringLiteral(u"priečinok neexistuje"); }
inline QString PathNotFolder() { return QStringLiteral(u"časť cesty nie je priečinok"); }
inline QString NameTooLong() { return QStringLiteral(u"názov súboru je príliš dlhý"); }
inline QString DeviceError()
{
    return QStringLiteral(u"chyba zariadenia pri čítaní alebo zápise");
}
inline QString AlreadyExists() { return QStringLiteral(u"súbor toho mena už existuje"); }
inline QString NotRegularFile() { return QStringLiteral(u"nie je to obyčajný súbor"); }
inline QString WriteRefused() { return QStringLiteral(u"systém zápis odmietol"); }
inline QString ReadRefused() { return QStringLiteral(u"systém čítanie odmietol"); }
inline QString ChangedWhileSaved()
{
    return QStringLiteral(u"súbor sa počas ukladania zmenil");
}
inline QString LinkLoop()
{
    return QStringLiteral(u"je to symbolický odkaz, ktorý vedie sám na seba");
}
// %1 where the link leads.
inline QString DanglingLink()
{
    return QStringLiteral(u"je to symbolický odkaz na %1, ktorý neexistuje; cez taký odkaz "
                          u"program nový súbor nevytvorí");
}
// %1 where the link leads.
inline QString LinkNotToFile()
{
    return QStringLiteral(u"je to symbolický odkaz na %1, čo nie je obyčajný súbor");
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

// The notebook's files that are links out of its folder, told once at the start. %1 the
// folder, %2 the lines of LeadsTo().
inline QString FilesOutsideFolder()
{
    return QStringLiteral(u"Niektoré súbory zápisníka ležia mimo jeho priečinka %1, "
                          u"vedú k nim symbolické odkazy:\n%2\n"
                          u"Program ich číta a ukladá tam, kam odkazy vedú.");
}
// %1 the link's name, %2 the file it leads to.
inline QString LeadsTo() { return QStringLiteral(u"%1 \u2192 %2"); }

// The notebook's life cycle: loading, saving, the recovery copy.
inline QString FileNotFound() { return QStringLiteral(u"Súbor nenašiel"); }

inline QString ReloadCaption() { return QStringLiteral("Reload Notebook?"); }
inline QString ReloadQuestion()
{
    return QStringLiteral("Are you sure you want to reload Notebook and lose the changes?");
}
inline QString ReloadBackUpCaption() { return QStringLiteral("Reload from Back-Up?"); }
inline QString ReloadBackUpQuestion()
{
    return QStringLiteral(
        "Are you sure you want to reload Notebook from Back-Up and lose the changes?");
}

// %1 file name, %2 the reason given by the system.
inline QString SaveFailed()
{
    return QStringLiteral(u"Zápis do súboru %1 zlyhal: %2.\n"
                          u"Predošlé súbory zostali nezmenené.");
}
// %1 file name, %2 why the file is not overwritten.
inline QString TreeNotWritten()
{
    return QStringLiteral(u"Navigačný strom sa nezapísal do súboru %1.\n%2");
}
// %1 file name, %2 the reason.
inline QString ReadFailedNotOverwritten()
{
    return QStringLiteral(u"Súbor %1 sa nedá čítať: %2\nKým sa nenačíta, program ho "
                          u"neprepíše.");
}
// %1 file name.
inline QString TextNotWritten()
{
    return QStringLiteral(u"Poznámky sa neuložili do súboru %1, lebo sa ho nepodarilo "
                          u"načítať a jeho obsah by sa stratil.");
}
// %1 file name, %2 the reason.
inline QString DefaultWriteFailed()
{
    return QStringLiteral(u"Súbor %1 sa nepodarilo vytvoriť: %2");
}

// The question at start-up when unsaved changes were kept by a run that did not end
// cleanly. %1 name of the text copy, %2 the time it was written.
inline QString RecoveryCaption() { return QStringLiteral(u"Obnoviť neuložené zmeny?"); }
inline QString RecoveryQuestion()
{
    return QStringLiteral(u"Program sa naposledy neukončil riadne. Zostala kópia "
                          u"neuložených zmien poznámok (%1, %2), novšia než Notepad.text.\n\n"
                          u"Obnoviť poznámky z nej? Ak odpoviete Nie, kópia sa odloží "
                          u"bokom a nevymaže sa.");
}
// How the copy differs from the notebook it would replace. %1 the copy's size, %2 when
// it was written, %3 the notebook text's size, %4 when it was saved, %5 sections only
// the copy has, %6 sections only the notebook has, %7 sections changed.
inline QString RecoveryComparison()
{
    return QStringLiteral(u"Kópia: %1, zapísaná %2\n"
                          u"Notepad.text: %3, uložený %4\n"
                          u"Poznámky v kópii oproti zápisníku: nové %5, chýbajúce %6, "
                          u"zmenené %7.");
}
inline QString RecoveryEmpty()
{
    return QStringLiteral(u"Pozor: kópia je prázdna, obnovením by sa poznámky vymazali.");
}
inline QString RecoveryOtherNotebook()
{
    return QStringLiteral(u"Pozor: kópia nemá so zápisníkom spoločnú ani jednu poznámku, "
                          u"možno patrí inému zápisníku.");
}
// %1 and %2 the files the notebook is kept in.
inline QString RecoveryKeepsNotebook()
{
    return QStringLiteral(u"Ak odpoviete Áno, terajší zápisník sa najprv uloží do súborov "
                          u"%1 a %2.");
}
// %1 the reason.
inline QString RecoveryNotebookNotKept()
{
    return QStringLiteral(u"Terajší zápisník sa nepodarilo uložiť do kópie (%1), preto sa "
                          u"kópia neuložených zmien neobnovila; ostala na svojom mieste.");
}
// The label of the notebook kept before a recovery copy replaces it in the window.
inline QString RecoveryReplacedLabel() { return QStringLiteral(u"pred obnovením"); }
// %1 file name, %2 the reason.
inline QString RecoveryNotWritten()
{
    return QStringLiteral(u"Kópiu neuložených zmien %1 sa nepodarilo zapísať: %2\n"
                          u"Kým sa to nenapraví, pád programu by neuložené zmeny stratil; "
                          u"uložte poznámky.");
}
// %1 file name, %2 the reason.
inline QString RecoveryUnreadable()
{
    return QStringLiteral(u"Kópiu neuložených zmien %1 sa nepodarilo načítať: %2\n"
                          u"Kópia sa odloží bokom.");
}

} // namespace StorageText
