// Turns the icon's XPM images into the files a desktop needs: tappaloo-16.png, tappaloo-32.png,
// tappaloo-128.png (the 32 px image enlarged pixel for pixel, for desktops that want a large
// icon) and tappaloo.ico holding the 16 and 32 px images.
//
// Usage: make_icons OUTPUT_DIRECTORY

#include "resources/pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// The image as drawn: a palette of at most 16 colours, one of them transparent.
QImage picture(int size)
{
    QImage image(tappaloo::resources::picture_xpm("tappaloo", size));
    if (image.isNull() || image.width() != size || image.height() != size
        || image.format() != QImage::Format_Indexed8 || image.colorCount() > 16)
        return {};
    return image;
}

QByteArray png_bytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

template<class T>
void append_le(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

// An ICO file whose entries are PNG images, which Windows reads since Vista.
QByteArray ico_bytes(const std::vector<QImage>& images)
{
    QByteArray header;
    append_le<std::uint16_t>(header, 0); // reserved
    append_le<std::uint16_t>(header, 1); // an icon, not a cursor
    append_le<std::uint16_t>(header, static_cast<std::uint16_t>(images.size()));

    QByteArray data;
    auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const auto& image : images) {
        QByteArray png = png_bytes(image);
        header.append(static_cast<char>(image.width()));
        header.append(static_cast<char>(image.height()));
        header.append('\0'); // the PNG carries its own palette
        header.append('\0'); // reserved
        append_le<std::uint16_t>(header, 1); // colour planes
        append_le<std::uint16_t>(header, static_cast<std::uint16_t>(image.depth()));
        append_le<std::uint32_t>(header, static_cast<std::uint32_t>(png.size()));
        append_le<std::uint32_t>(header, offset);
        offset += static_cast<std::uint32_t>(png.size());
        data.append(png);
    }
    return header + data;
}

bool write_file(const QDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons OUTPUT_DIRECTORY\n");
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(".")) {
        std::fprintf(stderr, "make_icons: cannot create %s\n", argv[1]);
        return 1;
    }
    QImage small = picture(16);
    QImage large = picture(32);
    if (small.isNull() || large.isNull()) {
        std::fprintf(stderr, "make_icons: the icon's XPM images must read as 16 and 32 px with "
                             "at most 16 colours\n");
        return 1;
    }
    QImage desktop = large.scaled(128, 128, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    bool ok = write_file(dir, "tappaloo-16.png", png_bytes(small))
        && write_file(dir, "tappaloo-32.png", png_bytes(large))
        && write_file(dir, "tappaloo-128.png", png_bytes(desktop))
        && write_file(dir, "tappaloo.ico", ico_bytes({ large, small }));
    return ok ? 0 : 1;
}
