#pragma once

// The command button's widget: the game's keys, and its pictures kept for painting.

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace tappaloo::platform::qt {

class LabelWidget;

// The pictures that the style last drew for a button, by everything they depend on: drawing a
// classic bevel and caption costs many times more than copying the picture.
class PaintCache {
public:
    struct Key {
        QStyle::State state;
        QStyleOptionButton::ButtonFeatures features;
        QSize size;
        qint64 palette = 0;
        qreal scale = 1;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        const QStyle* style = nullptr;
        QFont font;
        QString text;
        bool operator==(const Key&) const = default;
    };

    // The picture for key; drawn by draw when it is not kept, over the background colour when
    // the style paints every pixel (the picture then has no alpha to blend and is copied as it
    // is), otherwise over transparency.
    const QPixmap& get(const Key& key, std::optional<QColor> background, const std::function<void(QPainter&)>& draw);

private:
    struct Entry {
        std::optional<Key> key;
        QPixmap picture;
    };
    std::array<Entry, 4> m_entries; // pressed and not, with and without the focus
    int m_next = 0;
};

// Enter and Return press the button on every key press, auto-repeat included; Space presses it
// on release, as QPushButton does, and a held Space presses it once: the X server's auto-repeat
// sends a release and a press with the same timestamp, and under load Qt can see the release a
// turn of the event loop before its press and take it for a real one, so a Space release waits
// a moment for its press before it counts. Never a default button. A mouse press or release only marks
// the button for the next paint, where Qt's button paints and flushes the window at once for
// each: a click and all that its handler changes are painted in one pass. The press of a
// double click is a press like any other, so fast clicks all count.
class ButtonWidget final : public QPushButton {
public:
    explicit ButtonWidget(QWidget* parent);

    // How long a Space release waits for an auto-repeated press with its timestamp; far longer
    // than the two take to arrive under load, far shorter than a player notices.
    static constexpr int release_wait_ms = 50;
    // Whether a Space release is waiting for that press now.
    bool release_waiting() const { return m_waiting_release.has_value(); }
    // Ends the wait at once, before anything else can change the button: the release was a real
    // one and the press ends in a click. Nothing happens when no release waits.
    void settle_release();
    // Told whenever a waiting release has been settled, clicked or swallowed, just before the
    // click; what was held back for it may go on.
    std::function<void()> on_release_settled;

    // The labels whose texts describe the button for a screen reader (a count beside it).
    QList<LabelWidget*> describing_labels() const;
    void set_describing_labels(const QList<LabelWidget*>& labels);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_pressed = false;                         // by the left button, inside the button
    std::optional<std::uint64_t> m_waiting_release; // the timestamp of a Space release
    QTimer m_release_timer;
    PaintCache m_pictures;
    QList<QPointer<LabelWidget>> m_describing;
};

} // namespace tappaloo::platform::qt
