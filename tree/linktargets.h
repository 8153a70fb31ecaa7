#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

// What the link dispatcher knows about targets outside the notebook: which names are
// pictures, and how a target is handed to the desktop to be opened.
namespace LinkTargets {

// Every extension counted as a picture, each with its dot, in one text.
inline constexpr QStringView ImageExtensions =
    u".bmp.cur.gif.icns.ico.jfif.jpeg.jpg.pbm.pgm.png.ppm.tif.tiff.xpm";

// True when the name's extension (from its last "." after the last "/", "\" or ":",
// with the dot, letters A-Z lowered) is not empty and occurs anywhere in
// ImageExtensions. A plain substring test: ".jp" and a bare "." count as pictures.
bool IsImageFile(QStringView fileName);

// A target holding "//" and a space has each space written as "%20"; any other
// target is returned as it is.
QString EscapeSpaces(QStringView target);

// The address to open for a target: a "mailto:" address or an address with a scheme
// and "//" (the scheme in any letter case) as it is written; anything else is a file
// or program name, resolved against `currentDir`. An empty target gives an invalid URL.
QUrl UrlForTarget(QStringView target, const QString &currentDir);

// What the desktop would do with a target that runs code when opened, rather than show
// a document, a folder or an address.
enum class CodeKind {
    None,         // a document, folder, web or mail address: opened without asking
    Program,      // a file marked executable, or a program by its extension
    Script,       // a file that starts with "#!" or a script by its extension
    DesktopEntry, // a ".desktop" entry, which names a command to run
};

// What opening `target` would run. Names are resolved as UrlForTarget resolves them;
// a file that exists is read for its permissions and first bytes, any name is judged by
// its extension too (a missing program may appear later, and on Windows the extension
// alone decides).
CodeKind RunsCode(QStringView target, const QString &currentDir);

} // namespace LinkTargets
