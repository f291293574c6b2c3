#include "platform/qt/fonts.h"

#include "platform/qt/qstring.h"
#include "resources/texts.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <QtEndian>

#include <fontconfig/fontconfig.h>

#include <cmath>

namespace tappaloo::platform::qt {

namespace {

const QStringList& stand_ins()
{
    static const QStringList faces { QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP") };
    return faces;
}

LineMetrics measure_line_metrics(const QFont& font);

} // namespace

FontConfigurationReader::FontConfigurationReader()
    : m_reader([] { FcInit(); })
{
}

FontConfigurationReader::~FontConfigurationReader()
{
    wait();
}

void FontConfigurationReader::wait()
{
    if (m_reader.joinable())
        m_reader.join();
}

void install_font_substitutes()
{
    QFont::insertSubstitutions(to_qstring(texts::ms_pgothic), stand_ins());
    QFont::insertSubstitutions(QStringLiteral("MS PGothic"), stand_ins());
}

QFont to_qfont(const Font& font)
{
    QFont result;
    QStringList families;
    families << to_qstring(font.face.empty() ? window_font().face : font.face) << stand_ins();
    result.setFamilies(families);
    result.setPixelSize(std::max(1, static_cast<int>(std::lround(font.points * 4 / 3))));
    result.setBold(font.bold);
    result.setStyleHint(QFont::SansSerif);
    // The stand-in faces hold every character the windows show, so a missing one is never
    // looked for in other faces: finding and sorting those fallbacks through every installed
    // font would be a sixth of the start-up. Where the face asked for resolves to another
    // face, Qt looks as usual, so that some installed face shows what that one lacks.
    static QHash<QString, bool> stand_in_for;
    auto known = stand_in_for.find(families.first());
    if (known == stand_in_for.end())
        known = stand_in_for.insert(families.first(), resolves_to_stand_in(result));
    result.setStyleStrategy(*known ? QFont::NoFontMerging : QFont::PreferDefault);
    return result;
}

bool resolves_to_stand_in(const QFont& font)
{
    QFont single = font;
    single.setStyleStrategy(QFont::NoFontMerging); // asks for one face, not for its fallbacks
    return stand_ins().contains(QFontInfo(single).family());
}

LineMetrics line_metrics(const QFont& font)
{
    // Every label asks at every layout, and reading the font's tables costs more than the
    // layout: the answer is kept for each font, by the font's own hash (its key() is a long
    // string to build).
    static QHash<QFont, LineMetrics> known;
    if (auto it = known.constFind(font); it != known.constEnd())
        return it.value();
    LineMetrics measured = measure_line_metrics(font);
    known.insert(font, measured);
    return measured;
}

namespace {

LineMetrics measure_line_metrics(const QFont& font)
{
    QFontMetricsF metrics(font);
    LineMetrics fallback { static_cast<int>(std::ceil(metrics.height())),
                           static_cast<int>(std::ceil(metrics.ascent())) };
    QRawFont raw = QRawFont::fromFont(font);
    QByteArray os2 = raw.fontTable("OS/2");
    if (!raw.isValid() || os2.size() < 74 || raw.unitsPerEm() <= 0)
        return fallback;
    auto s16 = [&](int offset) { return qFromBigEndian<qint16>(os2.constData() + offset); };
    double ascender = s16(68);
    double descender = s16(70);
    double gap = s16(72);
    if (ascender <= 0 || ascender - descender <= 0)
        return fallback;
    double scale = raw.pixelSize() / raw.unitsPerEm();
    return { static_cast<int>(std::lround((ascender - descender + gap) * scale)),
             static_cast<int>(std::lround(ascender * scale)) };
}

} // namespace

} // namespace tappaloo::platform::qt
