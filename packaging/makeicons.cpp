// Build-time tool: writes the built-in window icon as one PNG per icon size, for the
// desktop's icon theme. Usage: makeicons <picture> <output folder> <size>...
// Each output is "<size>.png", <size> pixels square.

#include <QDir>
#include <QImage>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fputs("usage: makeicons <picture> <output folder> <size>...\n", stderr);
        return 2;
    }
    const QImage picture(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull()) {
        std::fprintf(stderr, "makeicons: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir output(QString::fromLocal8Bit(argv[2]));
    if (!output.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "makeicons: cannot make %s\n", argv[2]);
        return 1;
    }
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "makeicons: bad size %s\n", argv[i]);
            return 2;
        }
        const QImage icon = size == source.width() && size == source.height()
                                ? source
                                : source.scaled(size, size, Qt::IgnoreAspectRatio,
                                                Qt::SmoothTransformation);
        const QString name = output.filePath(QString::number(size) + QStringLiteral(".png"));
        if (!icon.save(name, "PNG")) {
            std::fprintf(stderr, "makeicons: cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
