#include "platform/qt/labels.h"

#include "platform/label_fit.h"
#include "platform/qt/fonts.h"
#include "platform/qt/form_window.h"
#include "platform/qt/widgets.h"

#include <QAccessible>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tappaloo::platform::qt {

void NamedByLabel::set_naming_label(QWidget& self, LabelWidget& label, QString place)
{
    m_label = &label;
    m_place = std::move(place);
    label.add_labelled(self);
}

namespace {

// Lays the text out into lines of the box's width, at the font's em-box pitch; returns the
// height and the widest line.
QSize lay_out(QTextLayout& layout, const QFont& font, int width, Qt::Alignment alignment)
{
    LineMetrics metrics = line_metrics(font);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.setFont(font);
    // The glyphs shaped for the layout are kept for drawing; by default the layout drops them
    // at its end and drawing shapes the text again.
    layout.setCacheEnabled(true);
    int y = 0;
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y + metrics.baseline - line.ascent()));
        widest = std::max(widest, line.naturalTextWidth());
        y += metrics.pitch;
    }
    layout.endLayout();
    return { static_cast<int>(std::ceil(widest)), y };
}

} // namespace

LabelWidget::LabelWidget(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LabelWidget::set_place(QRect place)
{
    m_place = place;
    fit();
}

void LabelWidget::set_text(QString text)
{
    // A line break in a caption starts a new line, as in the old labels.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    if (text == m_text)
        return;
    m_text = std::move(text);
    fit();
    // A screen reader reads the label's text as its name, and says it again when it changes.
    if (QAccessible::isActive()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
        for (const auto& described : m_described) {
            if (!described)
                continue;
            // Qt 6.4 sends the object, not the text, with a description change: a reader drops
            // the text it keeps and reads it anew when asked, and says nothing now.
            QAccessibleEvent redescribed(described.data(), QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&redescribed);
        }
    }
}

QList<QWidget*> LabelWidget::labelled() const
{
    QList<QWidget*> widgets;
    for (const auto& widget : m_labelled) {
        if (widget)
            widgets << widget;
    }
    return widgets;
}

void LabelWidget::add_labelled(QWidget& widget)
{
    if (!m_labelled.contains(&widget))
        m_labelled << &widget;
}

void LabelWidget::add_described(QWidget& widget)
{
    if (!m_described.contains(&widget))
        m_described << &widget;
}

void LabelWidget::set_alignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    fit();
}

void LabelWidget::set_border(bool border)
{
    m_border = border;
    fit();
}

void LabelWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        fit();
    QWidget::changeEvent(event);
}

void LabelWidget::set_room(QRect room)
{
    m_room = room;
    fit();
}

void LabelWidget::set_covered(QRegion covered)
{
    m_covered = std::move(covered);
    fit();
}

QFont LabelWidget::text_font() const
{
    QFont text = font();
    if (m_spacing != 0)
        text.setLetterSpacing(QFont::AbsoluteSpacing, m_spacing);
    return text;
}

namespace {

PixelBox to_box(const QRect& rect)
{
    return { rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height() };
}

QRect to_rect(const PixelBox& box)
{
    return { box.left, box.top, box.right - box.left, box.bottom - box.top };
}

// The alignment that decides to which side a label grows.
Alignment growth(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return Alignment::Right;
    if (alignment & Qt::AlignHCenter)
        return Alignment::Centre;
    return Alignment::Left;
}

// The letters close up in steps of a 32nd of a pixel, as little as lets the text fit.
constexpr qreal spacing_step = 1.0 / 32;

} // namespace

void LabelWidget::showEvent(QShowEvent* event)
{
    fit_if_pending();
    QWidget::showEvent(event);
}

void LabelWidget::fit_if_pending() const
{
    if (m_fit_pending)
        const_cast<LabelWidget*>(this)->fit_now();
}

void LabelWidget::fit()
{
    if (isVisible()) {
        fit_now();
        return;
    }
    m_fit_pending = true;
    m_layout.reset();
    setGeometry(m_place);
}

void LabelWidget::fit_now()
{
    m_fit_pending = false;
    int insets = m_border ? 4 : 0;
    int pitch = std::max(line_metrics(font()).pitch, 1);
    int rows = std::max(1, (m_place.height() - (m_border ? 2 : 0)) / pitch);
    m_spacing = 0;
    // Each layout that fits is kept for the painting.
    auto fits = [&](int width) {
        auto layout = std::make_unique<QTextLayout>(m_text);
        QSize extent = lay_out(*layout, text_font(), width, m_alignment);
        bool whole = extent.width() <= width && extent.height() <= rows * pitch;
        if (whole) {
            m_layout = std::move(layout);
            m_layout_width = width;
        }
        return whole;
    };
    auto widest = [&] {
        QTextLayout one_line(m_text);
        return lay_out(one_line, font(), std::numeric_limits<int>::max() / 2, m_alignment).width();
    };
    auto closes_up = [&](int, int available) {
        for (m_spacing = -spacing_step; m_spacing >= -tightest_close_up; m_spacing -= spacing_step) {
            if (fits(available))
                return true;
        }
        m_spacing = 0;
        m_layout.reset();
        return false;
    };
    m_layout.reset();
    constexpr int far = std::numeric_limits<int>::max() / 2;
    PixelBox room = m_room.isNull() ? PixelBox { -far, 0, far, 0 } : to_box(m_room);
    QRect geometry = to_rect(fit_label(to_box(m_place), room, growth(m_alignment), insets, fits, widest, closes_up).box);
    setGeometry(geometry);
    // The classic platform draws windowed controls over windowless ones such as labels, whatever
    // their order: where one lies on the label's place, the label does not paint.
    QRegion covered = m_covered.isEmpty() ? QRegion() : m_covered.translated(-geometry.topLeft()) & QRegion(rect());
    if (!covered.isEmpty())
        setMask(QRegion(rect()) - covered);
    else if (!mask().isEmpty())
        clearMask();
    update();
}

void LabelWidget::set_transparent(bool transparent)
{
    m_transparent = transparent;
    // An opaque label fills its whole place: what lies behind it is not painted first.
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    update();
}

void LabelWidget::set_colour(std::optional<QColor> colour)
{
    m_colour = colour;
    update();
}

QRect LabelWidget::text_box() const
{
    fit_if_pending();
    return m_border ? rect().adjusted(2, 1, -2, -1) : rect();
}

const QTextLayout& LabelWidget::laid_out(int width) const
{
    if (!m_layout || m_layout_width != width) {
        m_layout = std::make_unique<QTextLayout>(m_text);
        lay_out(*m_layout, text_font(), width, m_alignment);
        m_layout_width = width;
    }
    return *m_layout;
}

QSize LabelWidget::text_extent() const
{
    fit_if_pending();
    QTextLayout layout(m_text);
    return lay_out(layout, text_font(), text_box().width(), m_alignment);
}

void LabelWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!m_transparent)
        painter.fillRect(rect(), palette().window());
    if (m_border) {
        // One line, sunken: dark above and to the left, light below and to the right.
        QRect r = rect().adjusted(0, 0, -1, -1);
        QColor dark = palette().color(QPalette::Dark);
        QColor light = palette().color(QPalette::Light);
        fill_cells(painter, dark, r.left(), r.top(), r.right(), r.top());
        fill_cells(painter, dark, r.left(), r.top(), r.left(), r.bottom());
        fill_cells(painter, light, r.left(), r.bottom(), r.right(), r.bottom());
        fill_cells(painter, light, r.right(), r.top(), r.right(), r.bottom());
    }
    QRect box = text_box();
    const QTextLayout& layout = laid_out(box.width());
    QColor colour = isEnabled() ? m_colour.value_or(palette().color(QPalette::WindowText))
                                : palette().color(QPalette::Disabled, QPalette::WindowText);
    painter.setPen(colour);
    painter.setClipRect(box);
    // Only the lines that the region to paint touches are drawn (with room for glyphs that
    // reach past their line).
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        QRect place = line.rect().translated(box.topLeft()).toAlignedRect().adjusted(-2, -2, 2, 2);
        if (event->region().intersects(place))
            line.draw(&painter, box.topLeft());
    }
}

namespace {

// The inside of a frame's border lines, in the frame's coordinates.
QRect inside_border(const QGroupBox& frame)
{
    QStyleOptionGroupBox option;
    option.initFrom(&frame);
    option.text = frame.title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.subControls = QStyle::SC_GroupBoxFrame;
    int line = 2 * option.lineWidth + option.midLineWidth;
    QRect border = frame.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, &frame);
    return border.adjusted(line, line, -line, -line);
}

} // namespace

// The places of the definition: the controls drawn later may not be placed yet.
QRect FormWindow::room_beside(const Control& control, const QRect& place) const
{
    std::optional<PixelBox> inside;
    if (auto* frame = dynamic_cast<QGroupBox*>(parent_widget(control)))
        inside = to_box(inside_border(*frame));
    auto place_of = [this](const Control& other) {
        return widget(other) ? std::optional(to_box(place_in_parent(other))) : std::nullopt;
    };
    return to_rect(label_room(static_cast<const Label&>(control), to_box(place), inside, place_of));
}

QRegion FormWindow::covered_by_windowed(const Control& control, const QRect& place) const
{
    QRegion covered;
    auto place_of = [this](const Control& other) {
        return widget(other) ? std::optional(to_box(place_in_parent(other))) : std::nullopt;
    };
    for_each_window_over(static_cast<const Label&>(control), to_box(place), place_of,
                         [&](const PixelBox& over) { covered += to_rect(over); });
    return covered;
}

} // namespace tappaloo::platform::qt
