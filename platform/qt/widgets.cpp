#include "platform/qt/widgets.h"

#include "platform/qt/accessibility.h"
#include "platform/qt/fonts.h"
#include "platform/text_fit.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace tappaloo::platform::qt {

namespace {

// The pixels from (x1, y1) to (x2, y2), ends included, in one colour: a line one pixel wide
// along a row or a column. Filled as a rectangle, it covers exactly its pixels' place at any
// scale; a pen one pixel wide would straddle two device pixels at a scale of 2.
void fill_cells(QPainter& painter, const QColor& colour, int x1, int y1, int x2, int y2)
{
    QPoint from(std::min(x1, x2), std::min(y1, y2));
    QPoint to(std::max(x1, x2), std::max(y1, y2));
    painter.fillRect(QRect(from, to), colour);
}

} // namespace

bool style_paints_controls_opaque(const QWidget& widget)
{
    return widget.style()->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0;
}

void NamedByLabel::set_naming_label(QWidget& self, LabelWidget& label, QString place)
{
    m_label = &label;
    m_place = std::move(place);
    label.add_labelled(self);
}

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
        m_waiting_release = event->timestamp();
        m_release_timer.start();
        event->accept();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

void ButtonWidget::settle_release()
{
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

ComboWidget::ComboWidget(QWidget* parent)
    : QComboBox(parent)
{
    // A screen reader takes a combo box's name changes for noise; its description, which is the
    // chosen entry, it speaks when it changes.
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!QAccessible::isActive())
            return;
        QAccessibleEvent described(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&described);
        // Up and Down on the closed list choose another entry, which the reader says then; in
        // the open list it says each entry itself.
        if (!view()->isVisible())
            announce_focus_again(*this);
    });
}

void ComboWidget::set_max_length(int characters)
{
    QLineEdit* edit = lineEdit();
    if (!edit)
        return;
    edit->setMaxLength(characters > 0 ? characters : 32767);
    // Each edit adds at most the characters it removes and inserts, and a few markers.
    m_edit_bound = 8 * (edit->maxLength() + 2);
    m_length = static_cast<int>(edit->text().size());
    if (std::exchange(m_counting, true))
        return;
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) { count_edit(text); });
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_length = static_cast<int>(text.size());
    });
}

void ComboWidget::count_edit(const QString& text)
{
    m_edited += m_length + static_cast<int>(text.size()) + 3;
    // Setting a text in the line edit's own change is safe: Qt's validators do as much.
    if (m_edited > m_edit_bound)
        forget_history();
}

void ComboWidget::forget_history()
{
    m_edited = 0;
    QLineEdit* edit = lineEdit();
    if (!edit || !(edit->isUndoAvailable() || edit->isRedoAvailable()))
        return;
    // Setting the same text again empties the history and nothing else, once the cursor and the
    // selection are put back.
    int cursor = edit->cursorPosition();
    int start = edit->selectionStart();
    int length = static_cast<int>(edit->selectedText().size());
    edit->setText(edit->text());
    if (length > 0 && cursor == start)
        edit->setSelection(start + length, -length);
    else if (length > 0)
        edit->setSelection(start, length);
    else
        edit->setCursorPosition(cursor);
}

void ComboWidget::showPopup()
{
    if (!isEnabled())
        return;
    QComboBox::showPopup();
}

void ComboWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        forget_history();
    QComboBox::changeEvent(event);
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
    m_describing.clear();
    for (LabelWidget* label : labels) {
        m_describing << label;
        label->add_described(*this);
    }
}

void ButtonWidget::keyPressEvent(QKeyEvent* event)
{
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

const QPixmap& PaintCache::get(const Key& key, std::optional<QColor> background, const std::function<void(QPainter&)>& draw)
{
    for (Entry& entry : m_entries) {
        if (entry.key == key)
            return entry.picture;
    }
    Entry& entry = m_entries[m_next];
    m_next = (m_next + 1) % static_cast<int>(m_entries.size());
    entry.key = key;
    entry.picture = QPixmap(key.size * key.scale);
    entry.picture.setDevicePixelRatio(key.scale);
    entry.picture.fill(background.value_or(Qt::transparent));
    QPainter painter(&entry.picture);
    draw(painter);
    return entry.picture;
}

FrameWidget::FrameWidget(QWidget* parent)
    : QGroupBox(parent)
{
}

void FrameWidget::paintEvent(QPaintEvent* event)
{
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    QRect caption = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    if (!event->region().intersects(caption))
        option.subControls &= ~QStyle::SC_GroupBoxLabel;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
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
    if (event->button() != Qt::LeftButton || !std::exchange(m_pressed, false)) {
        event->ignore();
        return;
    }
    bool inside = isDown() && hitButton(event->position().toPoint());
    setDown(false);
    if (!inside) {
        event->ignore();
        return;
    }
    event->accept();
    click();
}

TabWidget::TabWidget(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void TabWidget::set_tabs(QStringList captions, int current)
{
    if (m_captions == captions && m_current == current)
        return;
    QStringList before = std::exchange(m_captions, std::move(captions));
    bool moved = std::exchange(m_current, current) != current;
    update();
    if (!QAccessible::isActive())
        return;
    // The tabs are the first children of the tab row's interface, in their order.
    for (int i = 0; i < count(); ++i) {
        if (before.value(i) != m_captions[i]) {
            QAccessibleEvent renamed(this, QAccessible::NameChanged);
            renamed.setChild(i);
            QAccessible::updateAccessibility(&renamed);
        }
    }
    if (moved && m_current >= 0 && m_current < count()) {
        QAccessibleEvent selected(this, QAccessible::Selection);
        selected.setChild(m_current);
        QAccessible::updateAccessibility(&selected);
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
    int n = std::max(count(), 1);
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
        int left = front ? std::max(r.left() - 2, 0) : r.left();
        int edge = front ? std::min(r.right() + 2, right) : r.right();
        int top = front ? 0 : 2;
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
            focus.rect = used.adjusted(-2, -1, 2, 1) & text.adjusted(-2, -2, 2, 1);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    };
    for (int i = 0; i < count(); ++i) {
        if (i != m_current)
            draw_tab(i);
    }
    if (m_current >= 0 && m_current < count())
        draw_tab(m_current);
}

void TabWidget::focusInEvent(QFocusEvent* event)
{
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
    event->accept();
    int target = m_current + step;
    if (round)
        target = (target + count()) % count();
    if (target < 0 || target >= count() || target == m_current || !on_choose)
        return;
    on_choose(target);
    if (round && m_current == target && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::TabFocusReason);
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

// A label's box widened by overflow pixels: to the right, to both sides when centred, to the left
// when right-aligned.
QRect widened(QRect box, int overflow, Qt::Alignment alignment)
{
    if (overflow <= 0)
        return box;
    if (alignment & Qt::AlignRight)
        box.setLeft(box.left() - overflow);
    else if (alignment & Qt::AlignHCenter)
        box.adjust(-overflow / 2, 0, overflow - overflow / 2, 0);
    else
        box.setRight(box.right() + overflow);
    return box;
}

QRect within(QRect box, const QRect& room)
{
    if (room.isNull())
        return box;
    box.setLeft(std::max(box.left(), room.left()));
    box.setRight(std::min(box.right(), room.right()));
    return box;
}

// How far the letters of a label may close up, in pixels each, where its text would otherwise
// reach its neighbour: a quarter of a pixel does not show.
constexpr qreal tightest_spacing = -0.25;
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
    // The old platform's face was a little narrower than its stand-ins here: a text laid out to
    // just fit its box may need a few pixels more. The label then widens until the text fits the
    // lines its height holds, rather than lose its end; where widening would take it past its
    // room (its frame's border, the control beside it), its letters close up a little first.
    int insets = m_border ? 4 : 0;
    int pitch = std::max(line_metrics(font()).pitch, 1);
    int rows = std::max(1, (m_place.height() - (m_border ? 2 : 0)) / pitch);
    m_spacing = 0;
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
    m_layout.reset();
    QRect place = within(m_place, m_room);
    int inner = place.width() - insets;
    int needed = inner;
    if (!fits(inner)) {
        QTextLayout one_line(m_text);
        int widest = lay_out(one_line, font(), std::numeric_limits<int>::max() / 2, m_alignment).width();
        needed = narrowest_fitting_width(inner + 1, widest, fits);
    }
    QRect geometry = widened(place, needed - inner, m_alignment);
    if (QRect limited = within(geometry, m_room); limited != geometry) {
        int available = limited.width() - insets;
        for (m_spacing = -spacing_step; m_spacing >= tightest_spacing; m_spacing -= spacing_step) {
            if (fits(available)) {
                geometry = limited;
                break;
            }
        }
        if (geometry != limited) {
            m_spacing = 0;
            m_layout.reset();
        }
    }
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

BarWidget::BarWidget(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect BarWidget::chunk_area() const
{
    // Two pixels inside the border; a bar taller than 13 pixels leaves two rows more above.
    QRect area = rect().adjusted(3, 3, -3, -3);
    if (area.height() > 7)
        area.setTop(area.top() + 2);
    return area;
}

int BarWidget::filled_width() const
{
    // The classic chunk is 9 pixels wide; a bar counts one more chunk than its width holds
    // whole and shows only the chunks the value has passed, so that the last one appears just
    // as the value reaches the maximum, which fills the whole width.
    constexpr int chunk = 9;
    int width = chunk_area().width();
    if (width <= 0 || m_maximum <= 0 || m_value <= 0)
        return 0;
    qint64 chunks = qint64((width + chunk) / chunk) * m_value / m_maximum;
    return static_cast<int>(std::min<qint64>(chunks * chunk, width));
}

void BarWidget::show_value(int maximum, int value)
{
    int before = filled_width();
    m_maximum = std::max(maximum, 0);
    m_value = std::clamp(value, 0, m_maximum);
    // A reader is not told of the new value: it would speak every bar of a running count as a
    // percentage. It reads the value when asked; the count is the click button's description.
    int after = filled_width();
    if (before == after)
        return;
    QRect area = chunk_area();
    update(QRect(area.left() + std::min(before, after), area.top(), std::abs(after - before), area.height()));
}

void BarWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    QRect area = chunk_area();
    QRect filled(area.left(), area.top(), filled_width(), area.height());
    QRect empty = QRect(QPoint(filled.right() + 1, area.top()), area.bottomRight());
    if (area.contains(event->rect())) {
        // A new value repaints only the chunks it changed.
        painter.fillRect(filled & event->rect(), colours.highlight());
        painter.fillRect(empty & event->rect(), colours.window());
        return;
    }
    int right = width() - 1;
    int bottom = height() - 1;
    // One line, sunken: dark above and to the left, light below and to the right.
    fill_cells(painter, colours.color(QPalette::Dark), 0, 0, right - 1, 0);
    fill_cells(painter, colours.color(QPalette::Dark), 0, 0, 0, bottom - 1);
    fill_cells(painter, colours.color(QPalette::Light), 0, bottom, right, bottom);
    fill_cells(painter, colours.color(QPalette::Light), right, 0, right, bottom);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), colours.window());
    if (!filled.isEmpty())
        painter.fillRect(filled, colours.highlight());
}

ShapeWidget::ShapeWidget(QWidget* parent, QColor fill)
    : QWidget(parent)
    , m_fill(fill)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeWidget::set_gauge(std::optional<Gauge> gauge)
{
    if (m_gauge == gauge)
        return;
    // As a digit bar's, the gauge's length is read when asked, not spoken as it grows.
    m_gauge = gauge;
}

void ShapeWidget::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), m_fill);
}

LineWidget::LineWidget(QWidget* parent, QColor colour)
    : QWidget(parent)
    , m_colour(colour)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (width() == 1 || height() == 1) {
        fill_cells(painter, m_colour, 0, 0, width() - 1, height() - 1);
        return;
    }
    painter.setPen(m_colour);
    painter.drawLine(0, 0, width() - 1, height() - 1);
}

ImageWidget::ImageWidget(QWidget* parent, QPixmap picture)
    : QWidget(parent)
    , m_picture(std::move(picture))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageWidget::paintEvent(QPaintEvent*)
{
    // Pixel art is enlarged pixel for pixel: each of its pixels stays one colour, however
    // many screen pixels it covers.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    qreal scale = devicePixelRatioF();
    if (scale == 1.0) {
        painter.drawPixmap(0, 0, m_picture);
        return;
    }
    QSize device(static_cast<int>(std::lround(m_picture.width() * scale)),
                 static_cast<int>(std::lround(m_picture.height() * scale)));
    QPixmap enlarged = m_picture.scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    enlarged.setDevicePixelRatio(scale);
    painter.drawPixmap(0, 0, enlarged);
}

} // namespace tappaloo::platform::qt
