// Renders the program's icon (the SVG the package installs) at the sizes a window manager
// shows, into C++ source holding the pixels. The program builds its window icon from these
// at start-up, with no image decoding and no image format or SVG plugin loaded for it.
// Usage: vrxlink-icon-pixels ICON.svg OUTPUT.cpp
#include "ProgramIconPixels.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vrxlink-icon-pixels ICON.svg OUTPUT.cpp\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    QSvgRenderer svg{QString::fromLocal8Bit(argv[1])};
    if (!svg.isValid()) {
        std::fprintf(stderr, "vrxlink-icon-pixels: cannot read %s\n", argv[1]);
        return 1;
    }
    // Written whole or not at all, so that a failed run never leaves a torn source file.
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "vrxlink-icon-pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    QTextStream s(&out);
    s << "// Made by vrxlink-icon-pixels from " << QFileInfo(argv[1]).fileName()
      << "; not to be edited.\n#include \"ProgramIconPixels.h\"\n\n";
    QString table;
    for (const int size : kProgramIconSizes) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        s << "static const unsigned kPixels" << size << "[] = {";
        for (int y = 0; y < size; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < size; ++x)
                s << ((x % 8) ? " " : "\n    ") << "0x" << QString::number(line[x], 16) << "u,";
        }
        s << "\n};\n";
        table += QString("    {%1, kPixels%1},\n").arg(size);
    }
    s << "\nconst TIconPixels kProgramIconPixels[] = {\n" << table << "};\n";
    s.flush();
    if (s.status() != QTextStream::Ok || !out.commit()) {
        std::fprintf(stderr, "vrxlink-icon-pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
