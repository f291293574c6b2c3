#pragma once

// The classic frame and caption bar, drawn by the window itself. Natively on a Wayland
// compositor that draws no frames (weston, GNOME's Mutter), Qt would draw a caption bar of its
// own with minimise, maximise and close on every window, whatever its flags, and its maximise
// works on a window of a fixed size. There the windows are frameless for Qt and draw this one:
// the caption and exactly the buttons that their border gives them. So they do on KWin, whose
// title bars offer minimise on every window. Where the compositor offers to draw frames without
// boxes (sway), Qt asks it to and nothing here is used.

#include "platform/form.h"
#include "platform/host.h"

#include <QMargins>
#include <QWidget>

#include <optional>
#include <vector>

namespace tappaloo::platform::qt {

enum class CaptionButton { Minimise,
                           Maximise,
                           Close };

struct CaptionBox {
    CaptionButton button;
    bool enabled;

    bool operator==(const CaptionBox&) const = default;
};

// The boxes of a caption bar, left to right: a fixed single window has close, and with a
// minimise button also minimise and a maximise box that is drawn disabled (it cannot be
// maximised); a fixed dialog and a fixed tool window (and a message box) have close only.
std::vector<CaptionBox> caption_boxes(BorderStyle style, bool minimize_button);

// The classic frame around the client area (the caption bar in top), in pixels.
constexpr QMargins classic_frame_margins(BorderStyle style)
{
    WindowMetrics classic = classic_window_metrics(style);
    return { classic.frame_left, classic.frame_top, classic.frame_right, classic.frame_bottom };
}

// Whether the Wayland compositor on display_name (nullptr: the session's) draws frames that
// carry no box a border forbids (sway's): if not (weston, GNOME, KWin), the windows draw
// their own. Where no compositor answers, Qt is left to find that out.
bool compositor_offers_frames(const char* display_name);
// Whether the windows draw their frame themselves: natively on Wayland where the compositor
// offers no such frames. The compositor is asked once.
bool frames_drawn_by_windows();
// A test decides instead of the display; nullopt gives the choice back to the display.
void set_frames_drawn_by_windows(std::optional<bool> drawn);

// The frame and caption bar of a top-level window, a child of it that covers it whole; the
// client area's widgets lie over it. Pressing the caption moves the window, its boxes minimise
// it and close it (the same close as a window manager's close box).
class ClassicFrame final : public QWidget {
public:
    ClassicFrame(QWidget& window, BorderStyle style, bool minimize_button);

    BorderStyle style() const { return m_style; }
    const std::vector<CaptionBox>& boxes() const { return m_boxes; }
    // Where a box lies in the frame (and in the window).
    QRect box_rect(CaptionButton button) const;
    QRect caption_rect() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<CaptionButton> box_at(QPoint point) const;
    void draw_box(QPainter& painter, const CaptionBox& box) const;

    BorderStyle m_style;
    std::vector<CaptionBox> m_boxes;
    std::optional<CaptionButton> m_pressed; // a box held down by the mouse
    bool m_pressed_inside = false;          // and the pointer still over it
};

} // namespace tappaloo::platform::qt
