#include "platform/qt/form_window.h"

#include "platform/can_use.h"
#include "platform/label_room.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/classic_frame.h"
#include "platform/qt/fonts.h"
#include "platform/qt/frame_extents.h"
#include "platform/qt/qstring.h"
#include "platform/qt/widgets.h"
#include "platform/qt/window_hints.h"
#include "platform/runtime.h"
#include "resources/pictures.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QShowEvent>
#include <QStyleOptionGroupBox>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace tappaloo::platform::qt {

namespace {

Qt::Alignment to_qt(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Left: return Qt::AlignLeft;
    case Alignment::Right: return Qt::AlignRight;
    case Alignment::Centre: return Qt::AlignHCenter;
    }
    return Qt::AlignLeft;
}

QColor to_qt(Rgb colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

// The pictures at their sizes, and the large one enlarged pixel for pixel to two and four times
// its size, so that a desktop that wants a large icon finds sharp pixel art, not a blur.
QIcon make_icon(const std::string& name)
{
    QIcon icon;
    // A size that the resources lack is skipped. With both present the icon ends up holding 16,
    // 32, 64 and 128 pixels, the last two scaled from the 32 pixel picture.
    for (int size : { 16, 32 }) {
        if (const char* const* xpm = resources::picture_xpm(name, size))
            icon.addPixmap(QPixmap(xpm));
    }
    if (const char* const* xpm = resources::picture_xpm(name, 32)) {
        QPixmap large(xpm);
        for (int factor : { 2, 4 })
            icon.addPixmap(large.scaled(large.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    return icon;
}

QIcon blank_icon()
{
    // QPixmap starts with undefined contents, so it has to be filled. The result is a real icon
    // with nothing to see in it, which Qt does not treat as a missing one.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

// The 32 pixel picture is preferred and the 16 pixel one is the fallback. A name with neither is a
// programming error and stops at the assertion.
QPixmap natural_picture(const std::string& name)
{
    const char* const* xpm = resources::picture_xpm(name, 32);
    if (!xpm)
        xpm = resources::picture_xpm(name, 16);
    TAPPALOO_ASSERT(xpm, "an image shows a picture of the resources");
    return QPixmap(xpm);
}

// Brings the modal window back to the front with the keyboard. An X window manager does that
// when asked; a Wayland compositor may take the request for a mark only (sway marks the window
// urgent), but it gives the keyboard to a window that is mapped anew. A message box shown with
// exec() is shown again by its runtime, which runs it until it is answered.
void bring_back(QWidget* modal)
{
    if (shown_by_wayland_compositor()) {
        modal->hide();
        modal->show();
    }
    modal->raise();
    modal->activateWindow();
}

// Once the event at hand is handled, if the window is still the modal one.
void bring_back_later(QWidget* modal)
{
    QTimer::singleShot(0, modal, [modal] {
        if (modal == QApplication::activeModalWidget())
            bring_back(modal);
    });
}

// On X, the keyboard that a window manager gives a blocked window of ours reaches the modal one
// (Qt passes it on), but a compositor (sway through XWayland) has still raised the blocked
// window over the modal one at a click. The focus arriving at a blocked window brings the modal
// one back.
class BlockedWindowFocus final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_FOCUS_IN)
            return false;
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        // The pointer's moves and the window's own inner windows are no new focus.
        if (focus->detail == XCB_NOTIFY_DETAIL_POINTER || focus->detail == XCB_NOTIFY_DETAIL_INFERIOR
            || focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB)
            return false;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return false;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != modal && window->isVisible() && window->internalWinId() == focus->event) {
                bring_back_later(modal);
                break;
            }
        }
        return false;
    }
};

} // namespace

// Each of the four numbers is converted by itself, so the width is the rounded width and not the
// distance between two rounded edges.
QRect to_pixels(const Rect& rect)
{
    return { to_pixels(rect.left), to_pixels(rect.top), to_pixels(rect.width), to_pixels(rect.height) };
}

QColor system_colour(SystemColour colour)
{
    switch (colour) {
    case SystemColour::ActiveTitleBar:
        // The classic scheme's active caption: one navy for every machine, whatever its theme.
        return QColor(10, 36, 106);
    }
    return Qt::black;
}

FormWindow::FormWindow(Form& form)
    : m_form(&form)
{
    static BlockedWindowFocus blocked_window_focus;
    static const bool filtering = [] {
        QCoreApplication::instance()->installNativeEventFilter(&blocked_window_focus);
        return true;
    }();
    (void)filtering;
    setObjectName(to_qstring(form.name()));
    setFont(to_qfont(form.font().value_or(window_font())));
    apply_window_style();
    m_widgets[&form] = this;
    m_controls.insert(this, &form);
    for (Control* control : form.controls())
        create(*control);
    apply_caption(form);
    apply_form_geometry();
    for (Control* control : form.controls())
        apply_all(*control);
    form.add_observer(*this);
    apply_focus();
}

FormWindow::~FormWindow()
{
    detach();
}

void FormWindow::detach()
{
    if (m_form)
        m_form->remove_observer(*this);
    m_form = nullptr;
    // Nothing waits for the buttons of a window that is going.
    on_input_settled = nullptr;
    for (ButtonWidget* button : m_buttons)
        button->on_release_settled = nullptr;
    m_widgets.clear();
    m_controls.clear();
    m_combo_items.clear();
}

QWidget* FormWindow::widget(const Control& control) const
{
    auto it = m_widgets.find(&control);
    return it == m_widgets.end() ? nullptr : it->second;
}

// Climbs from an inner widget, such as the edit line of a combo box, to the nearest one that draws
// a control. The climb ends at the window, after looking it up, so it never crosses into an owner
// window. A spot between the controls therefore gives the form, and a null widget gives nullptr.
Control* FormWindow::control(const QWidget* widget) const
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto it = m_controls.find(w); it != m_controls.end())
            return it.value();
        if (w->isWindow())
            break;
    }
    return nullptr;
}

QWidget* FormWindow::parent_widget(const Control& control) const
{
    for (Control* p = control.parent(); p; p = p->parent()) {
        if (QWidget* w = widget(*p))
            return w == this ? m_client : w;
    }
    return m_client;
}

// Adds up in twips and converts once, so that roundings do not pile up: a control at 120 on a page
// at 60 lies at 180 twips, which is 12 pixels. The loop stops at the same ancestor that
// parent_widget picks, and the two must stay in agreement.
QPoint FormWindow::offset_in_parent(const Control& control) const
{
    // Containers drawn without a widget (tab pages) lie between a control and its widget parent.
    float left = control.left();
    float top = control.top();
    for (Control* p = control.parent(); p && !widget(*p); p = p->parent()) {
        left += p->left();
        top += p->top();
    }
    return { to_pixels(left), to_pixels(top) };
}

void FormWindow::create(Control& control)
{
    QWidget* parent = parent_widget(control);
    QWidget* widget = nullptr;
    switch (control.kind()) {
    case ControlKind::Form:
    case ControlKind::TabPage:
    case ControlKind::Timer:
        return;
    case ControlKind::TabControl: {
        auto* tabs = new TabWidget(parent);
        tabs->set_row_height(to_pixels(TabControl::tab_row_height));
        auto* tab_control = static_cast<TabControl*>(&control);
        tabs->on_choose = [this, tab_control](int index) {
            if (m_form && settled_can_use(*tab_control))
                tab_control->set_current(index);
        };
        widget = tabs;
        break;
    }
    case ControlKind::Frame:
        widget = new FrameWidget(parent);
        break;
    case ControlKind::CommandButton: {
        auto* button = new ButtonWidget(parent);
        auto* command = static_cast<CommandButton*>(&control);
        connect(button, &QPushButton::clicked, this, [this, command] {
            if (m_form && settled_can_use(*command))
                command->click();
        });
        button->on_release_settled = [this] {
            if (on_input_settled)
                on_input_settled();
        };
        m_buttons.push_back(button);
        widget = button;
        break;
    }
    case ControlKind::Label:
        widget = new LabelWidget(parent);
        break;
    case ControlKind::ComboBox: {
        auto* combo = new ComboWidget(parent);
        auto* box = static_cast<ComboBox*>(&control);
        combo->setMaxVisibleItems(8);
        // A change that the control may not take, by whatever route it came, is undone at once:
        // the widget shows the control's text again.
        if (box->style() == ComboStyle::Editable) {
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setCompleter(nullptr);
            connect(combo, &QComboBox::editTextChanged, this, [this, box](const QString& text) {
                if (!m_form || m_syncing)
                    return;
                if (settled_can_use(*box))
                    box->set_text(text.toStdString());
                else
                    apply_text(*box);
            });
        } else {
            connect(combo, &QComboBox::currentIndexChanged, this, [this, box](int index) {
                if (!m_form || m_syncing)
                    return;
                if (settled_can_use(*box))
                    box->choose(index);
                else
                    apply_text(*box);
            });
        }
        combo->setFocusPolicy(Qt::StrongFocus);
        widget = combo;
        break;
    }
    case ControlKind::ProgressBar: {
        widget = new BarWidget(parent);
        break;
    }
    case ControlKind::Shape:
        widget = new ShapeWidget(parent, system_colour(static_cast<Shape&>(control).fill()));
        break;
    case ControlKind::Line:
        widget = new LineWidget(parent, to_qt(control.fore_colour().value_or(Rgb {})));
        break;
    case ControlKind::Image:
        widget = new ImageWidget(parent, natural_picture(static_cast<Image&>(control).picture()));
        break;
    }
    TAPPALOO_ASSERT(widget, "the renderer draws every control kind");
    widget->setObjectName(to_qstring(control.name()));
    if (!control.spoken_name().empty())
        widget->setAccessibleName(to_qstring(control.spoken_name()));
    if (!control.takes_focus())
        widget->setFocusPolicy(Qt::NoFocus);
    m_widgets[&control] = widget;
    m_controls.insert(widget, &control);
}

void FormWindow::apply_window_style()
{
    if (frames_drawn_by_windows() && !m_frame) {
        // Qt neither draws a frame for a frameless window nor asks the compositor for one.
        // The window's type alone: with the buttons' hints, Qt would take the frameless hint back.
        setWindowFlags((hints().flags & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
        m_frame = new ClassicFrame(*this, m_form->border_style(), m_form->minimize_button());
        m_client = new QWidget(this);
        m_client->setObjectName(QStringLiteral("client_area"));
    } else {
        setWindowFlags(hints().flags);
    }
    // A window without an icon gets a blank one: window managers would show the program's.
    bool has_icon = m_form->border_style() == BorderStyle::FixedSingle && !m_form->icon().empty();
    setWindowIcon(has_icon ? make_icon(m_form->icon()) : blank_icon());
}

WindowHints FormWindow::hints() const
{
    return window_hints(m_form->border_style(), m_form->minimize_button(), m_form->taskbar_entry());
}

void FormWindow::apply_form_geometry()
{
    QRect client = to_pixels(m_form->rect());
    // A window keeps at least one pixel of client area; Form reports the frame around it.
    QSize size(std::max(client.width(), 1), std::max(client.height(), 1));
    QMargins frame = drawn_frame();
    setFixedSize(size.grownBy(frame));
    if (m_frame)
        m_client->setGeometry(QRect(QPoint(frame.left(), frame.top()), size));
    QPoint top_left = client.topLeft() - QPoint(frame.left(), frame.top());
    if (m_form->start_position() == StartPosition::Fixed && isVisible() && geometry().topLeft() != top_left)
        setGeometry(QRect(top_left, this->size()));
}

void FormWindow::present(QWidget* owner)
{
    if (!m_form)
        return;
    m_owner = owner;
    if (owner) {
        winId();
        windowHandle()->setTransientParent(owner->windowHandle());
    }
    QRect client = to_pixels(m_form->rect());
    QMargins frame = drawn_frame();
    if (m_form->start_position() == StartPosition::Fixed)
        setGeometry(QRect(client.topLeft() - QPoint(frame.left(), frame.top()), size()));
    apply_x11_hints(*this, hints());
    show();
    raise();
    activateWindow();
    apply_focus();
}

QMargins FormWindow::drawn_frame() const
{
    return m_frame ? classic_frame_margins(m_frame->style()) : QMargins();
}

std::optional<QMargins> FormWindow::frame_margins() const
{
    if (m_frame)
        return drawn_frame();
    QWindow* window = windowHandle();
    return window ? reported_frame(*window) : std::nullopt;
}

void FormWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // A compositor may bring a window that a modal one blocks to the front, with the keyboard
    // (sway does at a click on it): the modal window comes back over it and takes the keyboard,
    // or the game would look hung.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this)
        bring_back_later(modal);
}

void FormWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place_again_if_grown();
    // Every window of the game has a fixed size. A window manager that resizes one all the same
    // (a compositor's resize command, through XWayland) gets the window's own size back.
    if (minimumSize() != maximumSize() || size() == minimumSize())
        return;
    QTimer::singleShot(0, this, [this] {
        if (minimumSize() == maximumSize() && size() != minimumSize())
            resize(minimumSize());
    });
}

void FormWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The window system may tell where it put the window only after the window has grown.
    place_again_if_grown();
}

void FormWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        m_placed_size = size();
}

bool FormWindow::placed_elsewhere() const
{
    if (native_wayland())
        return true;
    if (!m_form || m_form->start_position() != StartPosition::Fixed)
        return false;
    // The fixed start is the client area's; a frame the window draws lies around it.
    QMargins frame = drawn_frame();
    return geometry().topLeft() != to_pixels(m_form->rect()).topLeft() - QPoint(frame.left(), frame.top());
}

void FormWindow::place_again_if_grown()
{
    auto grown = [this] {
        return isVisible() && (width() > m_placed_size.width() || height() > m_placed_size.height()) && placed_elsewhere();
    };
    if (m_placing_again || !grown())
        return;
    m_placing_again = true;
    QTimer::singleShot(0, this, [this, grown] {
        m_placing_again = false;
        if (!m_form || !grown())
            return;
        hide();
        present(m_owner);
    });
}

void FormWindow::control_changed(Control& control, Property property)
{
    if (!m_form)
        return;
    apply(control, property);
}

void FormWindow::apply_all(Control& control)
{
    apply_font(control);
    apply_naming(control);
    if (auto* combo = dynamic_cast<ComboWidget*>(widget(control)))
        combo->set_max_length(static_cast<ComboBox&>(control).max_length());
    if (auto* label = dynamic_cast<LabelWidget*>(widget(control))) {
        auto& definition = static_cast<Label&>(control);
        label->set_alignment(to_qt(definition.alignment()));
        label->set_border(definition.single_border());
        label->set_transparent(definition.transparent());
        if (auto colour = control.fore_colour())
            label->set_colour(to_qt(*colour));
    }
    if (auto* frame = dynamic_cast<QGroupBox*>(widget(control)); frame && control.fore_colour()) {
        QPalette palette = frame->palette();
        palette.setColor(QPalette::WindowText, to_qt(*control.fore_colour()));
        frame->setPalette(palette);
    }
    apply_geometry(control);
    apply_caption(control);
    apply_value(control);
    apply_text(control);
    apply_tabs(control);
    apply_enabled(control);
    apply_shown(control);
}

void FormWindow::apply_naming(Control& control)
{
    const Label* label = control.labelled_by();
    auto* named = dynamic_cast<NamedByLabel*>(widget(control));
    auto* label_widget = label ? dynamic_cast<LabelWidget*>(widget(*label)) : nullptr;
    if (named && label_widget)
        named->set_naming_label(*widget(control), *label_widget, to_qstring(control.label_place()));
    if (auto* button = dynamic_cast<ButtonWidget*>(widget(control)); button && !control.described_by().empty()) {
        QList<LabelWidget*> describing;
        for (const Label* describer : control.described_by()) {
            if (auto* describer_widget = dynamic_cast<LabelWidget*>(widget(*describer)))
                describing << describer_widget;
        }
        button->set_describing_labels(describing);
    }
}

// A control without a font of its own is left alone and inherits from its Qt parent, in the end
// the font set on the window.
void FormWindow::apply_font(Control& control)
{
    if (QWidget* w = widget(control); w && control.font())
        w->setFont(to_qfont(*control.font()));
}

void FormWindow::apply_geometry(Control& control)
{
    if (&control == m_form) {
        apply_form_geometry();
        return;
    }
    QWidget* w = widget(control);
    if (!w) {
        apply_to_inner_widgets(control, Property::Geometry);
        return;
    }
    QRect place = place_in_parent(control);
    if (auto* label = dynamic_cast<LabelWidget*>(w)) {
        label->set_place(place);
        label->set_room(room_beside(control, place));
        label->set_covered(covered_by_windowed(control, place));
    } else {
        w->setGeometry(place);
    }
    if (auto* shape = dynamic_cast<ShapeWidget*>(w); shape && static_cast<Shape&>(control).gauge_length() > 0)
        shape->set_gauge(ShapeWidget::Gauge { control.width(), static_cast<Shape&>(control).gauge_length() });
}

QRect FormWindow::place_in_parent(const Control& control) const
{
    QSize size(to_pixels(control.width()), to_pixels(control.height()));
    switch (control.kind()) {
    case ControlKind::Image:
        size = static_cast<ImageWidget*>(widget(control))->picture().size();
        break;
    case ControlKind::Line:
        // The rect spans the two ends; both end pixels are drawn.
        size += QSize(1, 1);
        break;
    default:
        break;
    }
    return { offset_in_parent(control), size };
}

namespace {

} // namespace

void FormWindow::apply_caption(Control& control)
{
    QString caption = to_qstring(control.caption());
    switch (control.kind()) {
    case ControlKind::Form:
        setWindowTitle(caption);
        if (m_frame)
            m_frame->update();
        break;
    case ControlKind::CommandButton:
        static_cast<QPushButton*>(widget(control))->setText(caption);
        announce_focus_again(*widget(control));
        break;
    case ControlKind::Frame: static_cast<QGroupBox*>(widget(control))->setTitle(caption); break;
    case ControlKind::Label: static_cast<LabelWidget*>(widget(control))->set_text(caption); break;
    case ControlKind::TabPage: apply_tabs(*control.parent()); break;
    default: break;
    }
}

namespace {

// Visible or enabled through the containers drawn without a widget, up to the widget parent.
template<class Flag>
bool through_widgetless(const Control& control, const FormWindow& window, Flag flag)
{
    if (!flag(control))
        return false;
    // Qt itself hides or disables what lies inside a hidden or disabled widget, so the walk can
    // end at the first container that has one. A button on a page that is not visible has to be
    // hidden here, even if its own flag is true.
    for (Control* p = control.parent(); p && !window.widget(*p); p = p->parent()) {
        if (!flag(*p))
            return false;
    }
    return true;
}

} // namespace

void FormWindow::apply_shown(Control& control)
{
    // The form's visible flag is not followed; present() shows the window.
    if (&control == m_form)
        return;
    QWidget* w = widget(control);
    if (!w) {
        apply_to_inner_widgets(control, Property::Visible);
        return;
    }
    w->setVisible(through_widgetless(control, *this, [](const Control& c) { return c.visible(); }));
}

void FormWindow::apply_enabled(Control& control)
{
    // For the form this is the window itself, so disabling the form disables the widgets in it
    // through Qt.
    QWidget* w = widget(control);
    if (!w) {
        apply_to_inner_widgets(control, Property::Enabled);
        return;
    }
    w->setEnabled(through_widgetless(control, *this, [](const Control& c) { return c.enabled(); }));
}

void FormWindow::apply_to_inner_widgets(Control& container, Property property)
{
    // A child that has no widget either comes back here through its apply_ method, so nested
    // containers are followed down to the first widgets.
    for (Control* child : container.children()) {
        switch (property) {
        case Property::Visible: apply_shown(*child); break;
        case Property::Enabled: apply_enabled(*child); break;
        case Property::Geometry: apply_geometry(*child); break;
        default: break;
        }
    }
}

void FormWindow::apply_focus()
{
    if (!m_form || !m_form->focused())
        return;
    QWidget* w = widget(*m_form->focused());
    // The hasFocus() test ends the round trip: when Qt has already moved the focus and focus_moved
    // told the form, the form's answer finds nothing left to do.
    if (w && w != this && w->focusPolicy() != Qt::NoFocus && !w->hasFocus())
        w->setFocus(Qt::OtherFocusReason);
}

} // namespace tappaloo::platform::qt
