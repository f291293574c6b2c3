// The references for start-up, memory and idle: an empty Qt 6 window of the main window's size,
// built with the same flags as the program; and, built from this file as text_window, the same
// window with one line of Japanese text, which is what it takes to load fonts at all: in the
// default face (text_window), or in the face TAPPALOO_BENCH_FACE names (text_window_ipa in
// IPAPGothic, text_window_ms in "MS PGothic", which the system stands in for).

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("empty"));
    window.setFixedSize(542, 309);
#ifdef TAPPALOO_BENCH_WITH_TEXT
    auto* text = new QLabel(QStringLiteral("タイムアタック"), &window);
    text->move(10, 10);
#ifdef TAPPALOO_BENCH_FACE
    text->setFont(QFont(QStringLiteral(TAPPALOO_BENCH_FACE)));
#endif
#endif
    window.show();
    return QApplication::exec();
}
