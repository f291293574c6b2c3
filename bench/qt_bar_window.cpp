// The Qt references for the time from a click to its pixels, built with the program's flags:
//
//   qt_bar_window            a QPushButton whose click sets a QProgressBar (0 to 10, the digit
//                            one up) and a QLabel (the count), in the classic style the program
//                            uses, so that the bar's chunks are the program's: plain Qt widgets
//   qt_bar_window --window   Qt without widgets: a QWindow that, at each release, fills the
//                            bar's row into its backing store and flushes it at once, the least
//                            any Qt program does between a release and its pixels
//
// Prints "ready X Y ID ROW_X ROW_Y ROW_WIDTH" (where to click and the row through the bar's
// chunk area, on the screen) once the window is shown and drawn.

#include <QApplication>
#include <QBackingStore>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The digit bar as the program's bars fill it: chunks of 9 pixels of a 155-pixel row.
class BarWindow final : public QWindow {
public:
    BarWindow()
        : m_store(this)
    {
        setGeometry(600, 600, 200, 160);
    }

    void draw()
    {
        QRect bar(20, 120, 155, 19);
        m_store.resize(size());
        m_store.beginPaint(bar);
        QPainter painter(m_store.paintDevice());
        int filled = std::min((bar.width() + 9) / 9 * static_cast<int>(m_clicks % 10) / 10 * 9, bar.width());
        painter.fillRect(bar, Qt::white);
        painter.fillRect(QRect(bar.topLeft(), QSize(filled, bar.height())), QColor(0, 0, 128));
        painter.end();
        m_store.endPaint();
        m_store.flush(bar);
    }

protected:
    void exposeEvent(QExposeEvent*) override
    {
        if (!isExposed())
            return;
        m_store.resize(size());
        m_store.beginPaint(QRect(QPoint(), size()));
        QPainter(m_store.paintDevice()).fillRect(QRect(QPoint(), size()), Qt::white);
        m_store.endPaint();
        draw();
        if (!m_ready) {
            m_ready = true;
            QPoint middle = mapToGlobal(QPoint(100, 50));
            QPoint row = mapToGlobal(QPoint(20, 129));
            std::printf("ready %d %d %llu %d %d %d\n", middle.x(), middle.y(), static_cast<unsigned long long>(winId()),
                        row.x(), row.y(), 155);
            std::fflush(stdout);
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        ++m_clicks;
        draw();
    }

private:
    QBackingStore m_store;
    long m_clicks = 0;
    bool m_ready = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--window") == 0) {
        BarWindow window;
        window.show();
        return QApplication::exec();
    }
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
        QApplication::setStyle(style);
        QApplication::setPalette(style->standardPalette());
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("QPushButton"));
    window.setFixedSize(400, 160);
    window.move(600, 300);
    auto* button = new QPushButton(QStringLiteral("Click"), &window);
    button->setGeometry(8, 8, 177, 97);
    auto* bar = new QProgressBar(&window);
    bar->setGeometry(200, 20, 161, 25); // a digit bar's size: its chunk area is 155 pixels wide
    bar->setRange(0, 10);
    bar->setValue(0);
    bar->setTextVisible(false);
    auto* label = new QLabel(QStringLiteral("0"), &window);
    label->setGeometry(200, 60, 161, 17);
    long clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] {
        ++clicks;
        bar->setValue(static_cast<int>(clicks % 10));
        label->setText(QString::number(clicks));
    });
    window.show();
    QTimer::singleShot(300, [&] {
        QPoint middle = button->mapToGlobal(button->rect().center());
        // The chunk area starts three pixels in; a bar taller than 13 pixels leaves two rows more.
        QPoint row = bar->mapToGlobal(QPoint(3, bar->height() / 2));
        std::printf("ready %d %d %llu %d %d %d\n", middle.x(), middle.y(),
                    static_cast<unsigned long long>(window.winId()), row.x(), row.y(), bar->width() - 6);
        std::fflush(stdout);
    });
    return QApplication::exec();
}
