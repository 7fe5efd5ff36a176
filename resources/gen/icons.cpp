// The program icon for the desktop: PNG files at the sizes of the hicolor icon theme and an SVG
// file, all from the same painting as the icon the program shows in its window frame.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cstdio>

#include "gen.h"

namespace {

const int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Written through a temporary file, so an interrupted run never leaves half an icon behind.
bool saveBytes(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) return false;
    return file.commit();
}

QByteArray pngIcon(int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.scale(size / 64.0, size / 64.0);
        paintIcon(p);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!img.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG")) return {};
    return bytes;
}

QByteArray svgIcon(const QString& name) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(64, 64));
    svg.setViewBox(QRect(0, 0, 64, 64));
    svg.setResolution(96);
    svg.setTitle(name);
    svg.setDescription(QStringLiteral("Two dice, a white one behind a red one"));
    {
        QPainter p;
        if (!p.begin(&svg)) return {};
        p.setRenderHint(QPainter::Antialiasing, true);
        paintIcon(p);
        p.end();
    }
    return bytes;
}

}  // namespace

bool writeDesktopIcons(const QString& dir, const QString& name) {
    for (int size : kIconSizes) {
        const QByteArray png = pngIcon(size);
        const QString path = QStringLiteral("%1/%2x%2/apps/%3.png").arg(dir).arg(size).arg(name);
        if (png.isEmpty() || !saveBytes(path, png)) {
            std::fprintf(stderr, "resources_gen: cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    const QByteArray svg = svgIcon(name);
    const QString path = QStringLiteral("%1/scalable/apps/%2.svg").arg(dir, name);
    if (svg.isEmpty() || !saveBytes(path, svg)) {
        std::fprintf(stderr, "resources_gen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}
