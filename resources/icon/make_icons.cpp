// Turns the icon's XPM images into the files a desktop needs at the small sizes of the hicolor
// theme: tappaloo-SIZE.png, the pictures as drawn at 16, 22, 24 and 32 px, and tappaloo.ico
// holding the 16 and 32 px images. (The large sizes are made from the scalable picture.)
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
#include <utility>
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
        header.append('\0');                 // the PNG carries its own palette
        header.append('\0');                 // reserved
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
    const int drawn_sizes[] = { 16, 22, 24, 32 };
    std::vector<std::pair<int, QImage>> pngs;
    for (int size : drawn_sizes) {
        QImage image = picture(size);
        if (image.isNull()) {
            std::fprintf(stderr, "make_icons: the icon's %d px XPM image must read as %d px with "
                                 "at most 16 colours\n",
                         size, size);
            return 1;
        }
        pngs.emplace_back(size, image);
    }
    bool ok = write_file(dir, "tappaloo.ico", ico_bytes({ picture(32), picture(16) }));
    for (const auto& [size, image] : pngs)
        ok = ok && write_file(dir, QStringLiteral("tappaloo-%1.png").arg(size), png_bytes(image));
    return ok ? 0 : 1;
}
