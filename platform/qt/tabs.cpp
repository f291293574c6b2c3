/*
 * Draws a row of tabs over a page frame and turns clicks and keys into requests for another tab.
 * Input does not change the current tab directly: the wanted index goes out through on_choose, and
 * a new one comes in through set_tabs, which apply_tabs calls with the captions and current page
 * of the TabControl. Painting and hit testing both take a tab's place from tab_rect.
 */
#include "platform/qt/tabs.h"

#include "platform/qt/form_window.h"
#include "platform/qt/qstring.h"
#include "platform/qt/widgets.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace tappaloo::platform::qt {

TabWidget::TabWidget(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void TabWidget::set_tabs(QStringList captions, int current)
{
    // An unchanged state costs neither a repaint nor an event to a screen reader, so callers may
    // pass the whole state each time.
    if (m_captions == captions && m_current == current)
        return;
    QStringList before = std::exchange(m_captions, std::move(captions));
    bool moved = std::exchange(m_current, current) != current;
    update();
    if (!QAccessible::isActive())
        return;
    // The tabs are the first children of the tab row's interface, in their order.
    for (int i = 0; i < count(); ++i) {
        // value() gives an empty string past the end of the old list, so an added tab with a
        // caption is announced as renamed too.
        if (before.value(i) != m_captions[i]) {
            QAccessibleEvent renamed(this, QAccessible::NameChanged);
            renamed.setChild(i);
            QAccessible::updateAccessibility(&renamed);
        }
    }
    // The index is stored unchecked, so it is tested here and in paintEvent before it is used as a
    // tab.
    if (moved && m_current >= 0 && m_current < count()) {
        QAccessibleEvent selected(this, QAccessible::Selection);
        selected.setChild(m_current);
        QAccessible::updateAccessibility(&selected);
        // The focus inside the row is on the tab in front; it is announced as moved only while the
        // row itself has the focus.
        if (hasFocus()) {
            QAccessibleEvent focused(this, QAccessible::Focus);
            focused.setChild(m_current);
            QAccessible::updateAccessibility(&focused);
        }
    }
}

void TabWidget::set_row_height(int pixels)
{
    m_row_height = pixels;
    update();
}

QRect TabWidget::tab_rect(int index) const
{
    // At least 1, so that a row without tabs does not divide by zero.
    int n = std::max(count(), 1);
    // Multiplying before dividing spreads the leftover pixels and leaves no gaps: three tabs in a
    // width of 100 start at 0, 33 and 66, and the last ends at 100.
    int left = width() * index / n;
    int right = width() * (index + 1) / n;
    return { left, 0, right - left, m_row_height };
}

QRect TabWidget::caption_rect(int index) const
{
    return tab_rect(index).adjusted(4, 3, -4, -1);
}

void TabWidget::paintEvent(QPaintEvent* event)
{
    // The classic property-sheet look: a raised page under a row of raised tabs; the tab in
    // front is two pixels taller and wider and opens into its page.
    QPainter painter(this);
    const QPalette& colours = palette();
    QColor light = colours.color(QPalette::Light);
    QColor midlight = colours.color(QPalette::Midlight);
    QColor dark = colours.color(QPalette::Dark);
    QColor shadow = colours.color(QPalette::Shadow);
    int frame_top = m_row_height - 1;
    int right = width() - 1;
    int bottom = height() - 1;

    auto line = [&](QColor colour, int x1, int y1, int x2, int y2) {
        fill_cells(painter, colour, x1, y1, x2, y2);
    };
    line(light, 0, frame_top, right - 1, frame_top);
    line(light, 0, frame_top, 0, bottom - 1);
    line(midlight, 1, frame_top + 1, right - 2, frame_top + 1);
    line(midlight, 1, frame_top + 1, 1, bottom - 2);
    line(shadow, right, frame_top, right, bottom);
    line(shadow, 0, bottom, right, bottom);
    line(dark, right - 1, frame_top + 1, right - 1, bottom - 1);
    line(dark, 1, bottom - 1, right - 1, bottom - 1);

    auto draw_tab = [&](int index) {
        bool front = index == m_current;
        QRect r = tab_rect(index);
        // The tab in front reaches two pixels over its neighbours, but not past the widget's own
        // edges.
        int left = front ? std::max(r.left() - 2, 0) : r.left();
        int edge = front ? std::min(r.right() + 2, right) : r.right();
        int top = front ? 0 : 2;
        // With a row height of 20, frame_top is 19: a tab behind ends at 18, above the frame,
        // while the one in front goes down to 20 and covers both the light and the midlight line
        // of the page's top edge.
        int foot = front ? frame_top + 1 : frame_top - 1;
        // A change on the page repaints the tab control behind it: a tab it does not reach
        // is left as it is, caption and all.
        if (!event->region().intersects(QRect(QPoint(left, top), QPoint(edge, foot))))
            return;
        painter.fillRect(QRect(QPoint(left, top), QPoint(edge, foot)), colours.window());
        line(light, left, foot, left, top + 2);
        line(light, left + 1, top + 1, left + 1, top + 1);
        line(light, left + 2, top, edge - 2, top);
        line(midlight, left + 1, foot, left + 1, top + 2);
        line(shadow, edge - 1, top + 1, edge - 1, top + 1);
        line(shadow, edge, top + 2, edge, foot);
        line(dark, edge - 1, top + 2, edge - 1, foot);

        QRect text = caption_rect(index).translated(0, front ? -1 : 0);
        painter.setPen(colours.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.setFont(font());
        painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, m_captions.value(index));
        if (front && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            QRect used = painter.boundingRect(text, Qt::AlignCenter | Qt::TextSingleLine, m_captions.value(index));
            // A little wider than the caption's text, but cut to the caption's place, so that a
            // long caption does not push the focus frame out of its tab.
            focus.rect = used.adjusted(-2, -1, 2, 1) & text.adjusted(-2, -2, 2, 1);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    };
    // The tab in front comes last, because it overlaps the edges of those beside it.
    for (int i = 0; i < count(); ++i) {
        if (i != m_current)
            draw_tab(i);
    }
    if (m_current >= 0 && m_current < count())
        draw_tab(m_current);
}

void TabWidget::focusInEvent(QFocusEvent* event)
{
    // The focus frame is drawn only while the row has the focus, so gaining or losing it needs a
    // repaint.
    update();
    QWidget::focusInEvent(event);
}

void TabWidget::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

void TabWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    for (int i = 0; i < count(); ++i) {
        if (tab_rect(i).contains(event->position().toPoint())) {
            // A click on the tab already in front is used up without a call.
            if (i != m_current && on_choose)
                on_choose(i);
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void TabWidget::keyPressEvent(QKeyEvent* event)
{
    // Left and Right on the tab row; Ctrl+Tab, Ctrl+PageDown (next) and Ctrl+Shift+Tab,
    // Ctrl+PageUp (previous) from anywhere on the pages as well, round the row, as the
    // platforms' tab controls do. The tab row then takes the focus, so that a reader announces
    // the page in front.
    bool control = event->modifiers() & Qt::ControlModifier;
    bool shift = event->modifiers() & Qt::ShiftModifier;
    int step = 0;
    bool round = false;
    // Qt can report Tab with Shift as Key_Backtab, so either form counts as a step back.
    if (control && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        step = shift || event->key() == Qt::Key_Backtab ? -1 : 1;
        round = true;
    } else if (control && (event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp)) {
        step = event->key() == Qt::Key_PageDown ? 1 : -1;
        round = true;
    } else if (!control && event->key() == Qt::Key_Left) {
        step = -1;
    } else if (!control && event->key() == Qt::Key_Right) {
        step = 1;
    }
    if (step == 0 || count() == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepted even if no tab changes below, so that the key does not go on to the parent.
    event->accept();
    int target = m_current + step;
    // With three tabs, a step back from 0 gives (-1 + 3) % 3 = 2. Without the wrap, the arrow keys
    // stop at the ends of the row.
    if (round)
        target = (target + count()) % count();
    if (target < 0 || target >= count() || target == m_current || !on_choose)
        return;
    on_choose(target);
    // True only if on_choose has led to set_tabs with the target before returning; if the tab did
    // not change, the focus stays where it was.
    if (round && m_current == target && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::TabFocusReason);
}

void FormWindow::apply_tabs(Control& control)
{
    auto* tabs = dynamic_cast<TabWidget*>(widget(control));
    // Also leaves here when the control has no widget, since the cast of a null pointer is null.
    if (!tabs)
        return;
    auto& definition = static_cast<TabControl&>(control);
    QStringList captions;
    for (int i = 0; i < definition.page_count(); ++i)
        captions << to_qstring(definition.page(i).caption());
    tabs->set_tabs(captions, definition.current());
}

} // namespace tappaloo::platform::qt
