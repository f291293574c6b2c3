/*
 * Turns key and mouse input into clicks and paints the button from cached pictures. Input reaches
 * event() first, which settles a waiting Space release before the specific handlers run;
 * keyReleaseEvent() starts that wait, and the timer, a later input or a change of the enabled
 * state ends it through settle_release(). Mouse handlers track the press in m_pressed and the
 * visible state in setDown(), and the click comes last. paintEvent() turns the current state into
 * a key and copies the matching picture out of PaintCache, which draws it on a miss.
 */
#include "platform/qt/buttons.h"

#include "platform/qt/labels.h"
#include "platform/qt/widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>
#include <utility>

namespace tappaloo::platform::qt {

namespace {

// Whether the widget's style is the classic one, whose buttons and progress bars paint every
// pixel of their place: Qt then paints nothing behind them, where it otherwise repaints every
// parent under the change first.
bool style_paints_controls_opaque(const QWidget& widget)
{
    return widget.style()->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0;
}

} // namespace

ButtonWidget::ButtonWidget(QWidget* parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, style_paints_controls_opaque(*this));
    m_release_timer.setSingleShot(true);
    m_release_timer.setInterval(release_wait_ms);
    connect(&m_release_timer, &QTimer::timeout, this, [this] { settle_release(); });
}

void ButtonWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange)
        setAttribute(Qt::WA_OpaquePaintEvent, style_paints_controls_opaque(*this));
    // The enabled state has already changed when this arrives, so a button just disabled pops up
    // without a click.
    if (event->type() == QEvent::EnabledChange)
        settle_release();
    QPushButton::changeEvent(event);
}

bool ButtonWidget::event(QEvent* event)
{
    if (m_waiting_release) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // With a release stored at 5000, a Space press stamped 5000 is swallowed and the
            // button stays down; a press stamped 5030 is a new one, so the old release clicks
            // first and the press then goes on to QPushButton.
            if (key->key() == Qt::Key_Space && key->timestamp() == *m_waiting_release) {
                // The release was the auto-repeat's: the key is still held down.
                m_waiting_release.reset();
                m_release_timer.stop();
                event->accept();
                if (on_release_settled)
                    on_release_settled();
                return true;
            }
            settle_release();
            break;
        }
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::FocusOut:
        case QEvent::Hide:
            // Anything else the player does comes after a real release.
            settle_release();
            break;
        default:
            break;
        }
    }
    return QPushButton::event(event);
}

void ButtonWidget::keyReleaseEvent(QKeyEvent* event)
{
    // A release without a timestamp cannot be matched with a press: it counts at once.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && isDown() && event->timestamp() != 0) {
        // The button stays down while it waits, which settle_release() relies on to know that a
        // click is still due.
        m_waiting_release = event->timestamp();
        m_release_timer.start();
        event->accept();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

void ButtonWidget::settle_release()
{
    // The wait is cleared before any callback runs, so a nested event loop that comes back here
    // finds nothing waiting and one release cannot click twice.
    if (!std::exchange(m_waiting_release, std::nullopt))
        return;
    m_release_timer.stop();
    // Before the click: its handler may open a modal window, whose event loop runs the ticks.
    if (on_release_settled)
        on_release_settled();
    if (!isDown())
        return;
    setDown(false);
    // Does nothing for a button that has been disabled meanwhile.
    click();
}

QList<LabelWidget*> ButtonWidget::describing_labels() const
{
    QList<LabelWidget*> labels;
    for (const auto& label : m_describing) {
        if (label)
            labels << label;
    }
    return labels;
}

void ButtonWidget::set_describing_labels(const QList<LabelWidget*>& labels)
{
    // The list must hold no null pointers, as each label is told of this button in return.
    m_describing.clear();
    for (LabelWidget* label : labels) {
        m_describing << label;
        label->add_described(*this);
    }
}

void ButtonWidget::keyPressEvent(QKeyEvent* event)
{
    // QPushButton clicks on these keys only for a default or auto-default button, which the
    // constructor rules out.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (isEnabled())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void ButtonWidget::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    PaintCache::Key key { option.state, option.features, size(), option.palette.cacheKey(), devicePixelRatioF(),
                          option.direction, style(), font(), option.text };
    // The background is not in the key: it follows from the style and the palette, which are.
    std::optional<QColor> background;
    if (testAttribute(Qt::WA_OpaquePaintEvent))
        background = palette().color(QPalette::Button);
    const QPixmap& picture = m_pictures.get(key, background, [&](QPainter& painter) {
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        painter.setBackground(palette().brush(backgroundRole()));
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    });
    QPainter(this).drawPixmap(0, 0, picture);
}

// Slots are replaced in turn, so a fifth distinct key overwrites the first. The returned reference
// holds its picture only until a later miss reuses that slot.
const QPixmap& PaintCache::get(const Key& key, std::optional<QColor> background, const std::function<void(QPainter&)>& draw)
{
    for (Entry& entry : m_entries) {
        if (entry.key == key)
            return entry.picture;
    }
    Entry& entry = m_entries[m_next];
    m_next = (m_next + 1) % static_cast<int>(m_entries.size());
    entry.key = key;
    // The pixmap is sized in device pixels: 75 by 23 at scale 2 gives 150 by 46, and the ratio set
    // next lets draw keep using logical coordinates.
    entry.picture = QPixmap(key.size * key.scale);
    entry.picture.setDevicePixelRatio(key.scale);
    entry.picture.fill(background.value_or(Qt::transparent));
    QPainter painter(&entry.picture);
    draw(painter);
    return entry.picture;
}

void ButtonWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !hitButton(event->position().toPoint())) {
        event->ignore();
        return;
    }
    m_pressed = true;
    setDown(true);
    event->accept();
}

void ButtonWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

void ButtonWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    // Dragged out, the button pops up; dragged back in, it is down again.
    setDown(hitButton(event->position().toPoint()));
    event->accept();
}

void ButtonWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The release of another button leaves m_pressed alone, so the left press goes on.
    if (event->button() != Qt::LeftButton || !std::exchange(m_pressed, false)) {
        event->ignore();
        return;
    }
    // Must be read before setDown(false) clears the state it tests.
    bool inside = isDown() && hitButton(event->position().toPoint());
    setDown(false);
    if (!inside) {
        event->ignore();
        return;
    }
    event->accept();
    click();
}

} // namespace tappaloo::platform::qt
