#include "platform/qt/classic_frame.h"

#include "platform/qt/form_window.h"
#include "platform/qt/window_hints.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <qdrawutil.h>

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace tappaloo::platform::qt {

namespace {

// The classic scheme's caption colours: a gradient from the left colour to the right one.
const QColor active_caption_right(166, 202, 240);
const QColor inactive_caption_left(128, 128, 128);
const QColor inactive_caption_right(192, 192, 192);
const QColor inactive_caption_text(212, 208, 200);

std::optional<bool> decided_by_test;

// What the compositor's globals say of the frames it draws.
struct CompositorFrames {
    bool offered = false; // xdg-decoration: it draws the frames of those who ask
    bool kwin = false;    // KWin, known by the shell protocol of its own desktop
};

void global_announced(void* data, wl_registry* /*registry*/, std::uint32_t /*name*/, const char* interface,
                      std::uint32_t /*version*/)
{
    auto& frames = *static_cast<CompositorFrames*>(data);
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
        frames.offered = true;
    else if (std::strcmp(interface, "org_kde_plasma_shell") == 0)
        frames.kwin = true;
}

void global_removed(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

} // namespace

// Whether the compositor offers to draw the windows' frames (xdg-decoration) with no box that
// their borders forbid: Qt then asks it to, and draws none itself. Sway's title bars carry no
// boxes; KWin's carry a minimise box on every window, the modal ones included, where a
// minimised version window would leave the game looking hung, so on KWin the windows draw their
// own frames (asked for none, KWin draws none).
bool compositor_offers_frames(const char* display_name)
{
    // A socket handed over by the parent was Qt's to take; that parent's compositor is left
    // to Qt.
    if (!display_name && qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return true;
    wl_display* display = wl_display_connect(display_name);
    if (!display)
        return true;
    CompositorFrames frames;
    static const wl_registry_listener listener { global_announced, global_removed };
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &frames);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return frames.offered && !frames.kwin;
}

std::vector<CaptionBox> caption_boxes(BorderStyle style, bool minimize_button)
{
    if (style == BorderStyle::FixedSingle && minimize_button)
        return { { CaptionButton::Minimise, true }, { CaptionButton::Maximise, false }, { CaptionButton::Close, true } };
    return { { CaptionButton::Close, true } };
}

bool frames_drawn_by_windows()
{
    if (decided_by_test)
        return *decided_by_test;
    if (!native_wayland())
        return false;
    // The compositor's globals do not change while the program runs.
    static const bool drawn = !compositor_offers_frames(nullptr);
    return drawn;
}

void set_frames_drawn_by_windows(std::optional<bool> drawn)
{
    decided_by_test = drawn;
}

ClassicFrame::ClassicFrame(QWidget& window, BorderStyle style, bool minimize_button)
    : QWidget(&window)
    , m_style(style)
    , m_boxes(caption_boxes(style, minimize_button))
{
    setObjectName(QStringLiteral("classic_frame"));
    setGeometry(window.rect());
    lower();
    window.installEventFilter(this);
}

bool ClassicFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The frame covers its window whatever size the window takes.
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return false;
}

QRect ClassicFrame::caption_rect() const
{
    // Inside the border, above the one line of the window's colour that lies over the client area.
    QMargins frame = classic_frame_margins(m_style);
    return { frame.left(), frame.left(), width() - frame.left() - frame.right(), frame.top() - frame.left() - 1 };
}

QRect ClassicFrame::box_rect(CaptionButton button) const
{
    // Boxes 2 px shorter than the caption at each end, 2 px wider than high; close stands 2 px
    // apart from the others and from the right end.
    QRect caption = caption_rect();
    QSize size(caption.height() - 2, caption.height() - 4);
    int right = caption.right() - 1;
    for (auto it = m_boxes.rbegin(); it != m_boxes.rend(); ++it) {
        QRect box(QPoint(right - size.width() + 1, caption.top() + 2), size);
        if (it->button == button)
            return box;
        right = box.left() - 1 - (it->button == CaptionButton::Close ? 2 : 0);
    }
    return {};
}

std::optional<CaptionButton> ClassicFrame::box_at(QPoint point) const
{
    for (const CaptionBox& box : m_boxes) {
        if (box_rect(box.button).contains(point))
            return box.button;
    }
    return std::nullopt;
}

bool ClassicFrame::event(QEvent* event)
{
    // The caption shows whether its window is the active one.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        update();
    return QWidget::event(event);
}

void ClassicFrame::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    // The raised border, two lines each side: in the top and left the face colour outside the
    // light one, in the bottom and right the shadow outside the dark one; then the face colour
    // up to the client area.
    QRect outer = rect();
    painter.setClipRegion(QRegion(outer) - outer.marginsRemoved(classic_frame_margins(m_style)));
    painter.fillRect(outer, colours.button());
    auto bevel = [&](QRect at, const QColor& top_left, const QColor& bottom_right) {
        painter.fillRect(QRect(at.topLeft(), QSize(at.width() - 1, 1)), top_left);
        painter.fillRect(QRect(at.topLeft(), QSize(1, at.height() - 1)), top_left);
        painter.fillRect(QRect(at.left(), at.bottom(), at.width(), 1), bottom_right);
        painter.fillRect(QRect(at.right(), at.top(), 1, at.height()), bottom_right);
    };
    bevel(outer, colours.button().color(), colours.shadow().color());
    bevel(outer.adjusted(1, 1, -1, -1), colours.light().color(), colours.dark().color());

    bool active = isActiveWindow();
    QRect caption = caption_rect();
    QLinearGradient gradient(caption.topLeft(), caption.topRight());
    gradient.setColorAt(0, active ? system_colour(SystemColour::ActiveTitleBar) : inactive_caption_left);
    gradient.setColorAt(1, active ? active_caption_right : inactive_caption_right);
    painter.fillRect(caption, gradient);

    int text_left = caption.left() + 2;
    if (m_style == BorderStyle::FixedSingle && !window()->windowIcon().isNull()) {
        QRect icon(caption.left() + 1, caption.top() + (caption.height() - 16) / 2, 16, 16);
        window()->windowIcon().paint(&painter, icon);
        text_left = icon.right() + 3;
    }
    int text_right = m_boxes.empty() ? caption.right() : box_rect(m_boxes.front().button).left() - 2;
    QFont font = window()->font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(active ? Qt::white : inactive_caption_text);
    QRect text(QPoint(text_left, caption.top()), QPoint(text_right, caption.bottom()));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, text.width()));

    for (const CaptionBox& box : m_boxes)
        draw_box(painter, box);
}

void ClassicFrame::draw_box(QPainter& painter, const CaptionBox& box) const
{
    const QPalette& colours = palette();
    QRect place = box_rect(box.button);
    bool sunken = m_pressed == box.button && m_pressed_inside;
    qDrawWinButton(&painter, place, colours, sunken, &colours.button());

    // The glyph in the box's middle, one pixel down and right while pressed; a disabled one is
    // engraved: white under grey.
    auto glyph = [&](QPoint at, const QColor& colour) {
        auto pixels = [&](int x, int y, int w, int h) { painter.fillRect(QRect(at + QPoint(x, y), QSize(w, h)), colour); };
        switch (box.button) {
        case CaptionButton::Close: {
            // Two strokes two pixels wide, as high as the box allows.
            int rows = place.height() / 2;
            for (int row = 0; row < rows; ++row) {
                pixels(row, row, 2, 1);
                pixels(rows - 1 - row, row, 2, 1);
            }
            break;
        }
        case CaptionButton::Minimise: pixels(1, 6, 6, 2); break;
        case CaptionButton::Maximise:
            pixels(0, 0, 9, 2);
            pixels(0, 2, 1, 6);
            pixels(8, 2, 1, 6);
            pixels(0, 7, 9, 1);
            break;
        }
    };
    QSize glyph_size = box.button == CaptionButton::Close ? QSize(place.height() / 2 + 1, place.height() / 2)
                                                          : QSize(9, 8);
    QPoint at = place.topLeft() + QPoint((place.width() - glyph_size.width()) / 2, (place.height() - glyph_size.height()) / 2);
    if (sunken)
        at += QPoint(1, 1);
    if (box.enabled) {
        glyph(at, colours.buttonText().color());
    } else {
        glyph(at + QPoint(1, 1), colours.light().color());
        glyph(at, colours.dark().color());
    }
}

void ClassicFrame::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    std::optional<CaptionButton> box = box_at(event->position().toPoint());
    if (box) {
        // A disabled box takes the press and does nothing.
        if (std::any_of(m_boxes.begin(), m_boxes.end(), [&](const CaptionBox& each) { return each.button == *box && each.enabled; })) {
            m_pressed = box;
            m_pressed_inside = true;
            update();
        }
        return;
    }
    if (caption_rect().contains(event->position().toPoint()) && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
}

void ClassicFrame::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    bool inside = box_rect(*m_pressed).contains(event->position().toPoint());
    if (inside != m_pressed_inside) {
        m_pressed_inside = inside;
        update();
    }
}

void ClassicFrame::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    CaptionButton released = *m_pressed;
    bool inside = box_rect(released).contains(event->position().toPoint());
    m_pressed.reset();
    m_pressed_inside = false;
    update();
    if (!inside)
        return;
    switch (released) {
    case CaptionButton::Minimise: window()->showMinimized(); break;
    case CaptionButton::Maximise: break;
    // The window's own close, as a window manager's close box asks for it.
    case CaptionButton::Close: window()->close(); break;
    }
}

} // namespace tappaloo::platform::qt
