// The windows' fonts do not look for other faces when a character is missing (that search
// through every installed font is a third of the start-up): so the stand-in face must hold every
// character of every text the program shows.

#include "platform/qt/fonts.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <string>

namespace tappaloo::qt_testing {
namespace {

using namespace platform;
using namespace platform::qt;

// Every string literal of the text headers, where each text the program shows is kept once.
QStringList program_texts()
{
    QStringList texts;
    for (const char* name : { "texts.h", "time_attack_texts.h", "count_attack_texts.h", "window_texts.h" }) {
        QFile file(QStringLiteral(TAPPALOO_RESOURCES_DIR "/") + QLatin1String(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        QString source = QString::fromUtf8(file.readAll());
        static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
        for (const auto& match : literal.globalMatch(source)) {
            QString text = match.captured(1);
            if (!text.endsWith(QLatin1String(".h"))) // not an include
                texts << text;
        }
    }
    return texts;
}

TEST(FontsTest, the_stand_in_face_holds_every_character_the_windows_show)
{
    QStringList texts = program_texts();
    ASSERT_GT(texts.size(), 50) << "the text headers were not read";
    texts << QStringLiteral("0123456789.,:-"); // the numbers of the counters and the records
    for (bool bold : { false, true }) {
        Font face = window_font();
        face.bold = bold;
        QFont font = to_qfont(face);
        ASSERT_TRUE(font.styleStrategy() & QFont::NoFontMerging);
        SCOPED_TRACE(QFontInfo(font).family().toStdString() + (bold ? ", bold" : ""));
        EXPECT_TRUE(QFontInfo(font).family() == QLatin1String("IPAPGothic")
                    || QFontInfo(font).family() == QLatin1String("Noto Sans CJK JP"))
            << "a stand-in face is installed and found";
        QFontMetrics metrics(font);
        for (const QString& text : texts) {
            for (char32_t character : text.toUcs4()) {
                if (character == U'\\' || character < U' ')
                    continue;
                EXPECT_TRUE(metrics.inFontUcs4(character))
                    << "U+" << std::hex << static_cast<unsigned>(character) << " of \"" << text.toStdString() << "\"";
            }
        }
    }
}

TEST(FontsTest, a_face_other_than_the_stand_ins_keeps_looking_for_missing_characters_elsewhere)
{
    QFont latin(QStringLiteral("DejaVu Sans"));
    ASSERT_EQ(QFontInfo(latin).family(), QLatin1String("DejaVu Sans")) << "the test needs DejaVu Sans";
    EXPECT_FALSE(resolves_to_stand_in(latin));
    EXPECT_TRUE(resolves_to_stand_in(to_qfont(window_font())));
    Font asked { "DejaVu Sans", 9, false, false };
    EXPECT_FALSE(to_qfont(asked).styleStrategy() & QFont::NoFontMerging)
        << "Japanese text in a face without it falls back to a face with it";
}

} // namespace
} // namespace tappaloo::qt_testing
