/*
 * Keeps the state of a window's controls and passes changes of it to whoever watches the form. A
 * typical setter compares, stores, then calls changed, which runs the form's observers before the
 * setter returns, so an observer already reads the new value. Parent pointers link the controls
 * into a tree, and the questions about being shown, being enabled and the place in the form are
 * answered by walking up it. Combo boxes also keep their chosen index in step with their text, and
 * timers report to the form's host besides the observers.
 */
#include "platform/control.h"

#include "platform/assert.h"
#include "platform/form.h"
#include "platform/host.h"

#include <algorithm>
#include <cmath>

namespace tappaloo::platform {

std::string_view kind_name(ControlKind kind)
{
    // Without a default case, a compiler that warns about unhandled enumerators can point out a
    // new kind that has no name here.
    switch (kind) {
    case ControlKind::Form: return "Form";
    case ControlKind::TabControl: return "TabControl";
    case ControlKind::TabPage: return "TabPage";
    case ControlKind::Frame: return "Frame";
    case ControlKind::CommandButton: return "CommandButton";
    case ControlKind::Label: return "Label";
    case ControlKind::ComboBox: return "ComboBox";
    case ControlKind::ProgressBar: return "ProgressBar";
    case ControlKind::Shape: return "Shape";
    case ControlKind::Line: return "Line";
    case ControlKind::Image: return "Image";
    case ControlKind::Timer: return "Timer";
    }
    return "?";
}

Control::Control(ControlKind kind, std::string name, Form& form, Control* parent, Rect rect)
    : m_kind(kind)
    , m_name(std::move(name))
    , m_form(&form)
    , m_parent(parent)
    , m_rect(rect)
{
    // The parent only lists the child; the form becomes the owner through adopt.
    if (m_parent)
        m_parent->m_children.push_back(this);
}

void Control::set_rect(Rect rect)
{
    if (m_rect == rect)
        return;
    m_rect = rect;
    changed(Property::Geometry);
}

void Control::set_width(float width)
{
    // Going through set_rect keeps the early return and the single Geometry notice.
    set_rect({ m_rect.left, m_rect.top, width, m_rect.height });
}

void Control::set_caption(std::string caption)
{
    if (m_caption == caption)
        return;
    m_caption = std::move(caption);
    changed(Property::Caption);
}

void Control::set_enabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    changed(Property::Enabled);
}

void Control::set_visible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    changed(Property::Visible);
}

void Control::set_labelled_by(const Label& label, std::string place)
{
    // The label is kept by address, so it has to live as long as it is used here. No notice goes
    // out for this link or for set_described_by.
    TAPPALOO_ASSERT(&label.form() == m_form, "a label names a control of its own form");
    m_labelled_by = &label;
    m_label_place = std::move(place);
}

void Control::set_described_by(std::vector<const Label*> labels)
{
    for (const Label* label : labels)
        TAPPALOO_ASSERT(label && &label->form() == m_form, "a label describes a control of its own form");
    m_described_by = std::move(labels);
}

bool Control::is_shown() const
{
    // The controls of a tab page at the back keep their own visible flag; the walk finds the
    // hidden page above them.
    for (const Control* c = this; c; c = c->m_parent) {
        if (!c->m_visible)
            return false;
    }
    return true;
}

bool Control::is_enabled_in_chain() const
{
    for (const Control* c = this; c; c = c->m_parent) {
        if (!c->m_enabled)
            return false;
    }
    return true;
}

float Control::left_in_form() const
{
    float left = 0;
    // The walk stops before the form, whose left and top can be a screen position. A label at 120
    // on a page at 0 in a tab control at 240 gives 360.
    for (const Control* c = this; c && c->m_kind != ControlKind::Form; c = c->m_parent)
        left += c->m_rect.left;
    return left;
}

float Control::top_in_form() const
{
    float top = 0;
    for (const Control* c = this; c && c->m_kind != ControlKind::Form; c = c->m_parent)
        top += c->m_rect.top;
    return top;
}

void Control::changed(Property property)
{
    // By index, so that an observer may add or remove observers while it is told.
    const auto& observers = m_form->observers();
    // The size is read anew each round, so an observer added meanwhile hears of this change too.
    for (std::size_t i = 0; i < observers.size(); ++i)
        observers[i]->control_changed(*this, property);
}

TabControl::TabControl(std::string name, Form& form, Control* parent, Rect rect)
    : Control(ControlKind::TabControl, std::move(name), form, parent, rect)
{
    set_takes_focus(true);
}

TabPage& TabControl::add_page(std::string caption)
{
    auto page = std::make_unique<TabPage>(name() + ".page" + std::to_string(m_pages.size()), form(),
                                          *this, page_count());
    page->set_caption(std::move(caption));
    // The page is not in the list yet, so the count is still its own index: with page 0 current,
    // the first page starts visible and later ones hidden.
    page->set_visible(page_count() == m_current);
    auto& result = *page;
    form().adopt(std::move(page));
    m_pages.push_back(&result);
    return result;
}

TabPage& TabControl::page(int index) const
{
    TAPPALOO_ASSERT(index >= 0 && index < page_count(), "no such tab page");
    return *m_pages[static_cast<std::size_t>(index)];
}

void TabControl::set_current(int index)
{
    TAPPALOO_ASSERT(index >= 0 && index < page_count(), "no such tab page");
    if (m_current == index)
        return;
    m_current = index;
    // Only pages whose visibility differs send a notice. Going from 0 to 2 hides page 0, leaves
    // page 1 alone and shows page 2; CurrentTab follows once all pages are settled.
    for (auto* page : m_pages)
        page->set_visible(page->index() == m_current);
    changed(Property::CurrentTab);
}

TabPage::TabPage(std::string name, Form& form, TabControl& parent, int index)
    : Control(ControlKind::TabPage, std::move(name), form, &parent,
              { 0, 0, parent.width(), parent.height() })
    , m_index(index)
{
}

Frame::Frame(std::string name, Form& form, Control* parent, Rect rect)
    : Control(ControlKind::Frame, std::move(name), form, parent, rect)
{
}

CommandButton::CommandButton(std::string name, Form& form, Control* parent, Rect rect)
    : Control(ControlKind::CommandButton, std::move(name), form, parent, rect)
{
    set_takes_focus(true);
}

void CommandButton::click()
{
    // Calling an empty std::function would throw, so a button without a handler does nothing.
    if (on_click)
        on_click();
}

Label::Label(std::string name, Form& form, Control* parent, Rect rect)
    : Control(ControlKind::Label, std::move(name), form, parent, rect)
{
}

ComboBox::ComboBox(std::string name, Form& form, Control* parent, Rect rect, ComboStyle style)
    : Control(ControlKind::ComboBox, std::move(name), form, parent, rect)
    , m_style(style)
{
    set_takes_focus(true);
}

namespace {

// The first max characters of UTF-8 text (all of it for 0), never splitting a character.
std::string first_characters(std::string text, int max)
{
    if (max <= 0)
        return text;
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. For "一二" with max
        // 1, byte 3 starts the second character, so the text is cut to 3 bytes.
        bool starts_character = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts_character && ++characters > max) {
            text.resize(i);
            break;
        }
    }
    return text;
}

} // namespace

void ComboBox::set_max_length(int max_length)
{
    TAPPALOO_ASSERT(max_length >= 0, "a field's length bound is 0 or more");
    m_max_length = max_length;
    // Cuts text already held to the new bound. The style check is needed because set_text asserts
    // on a drop-down list.
    if (m_style == ComboStyle::Editable)
        set_text(m_text);
}

// The text stays even when the new list lacks it; only the index is worked out again. Among equal
// entries the last wins: "10", "25", "10" with text "10" gives 2.
void ComboBox::set_items(std::vector<std::string> items)
{
    m_items = std::move(items);
    m_list_index = -1;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i] == m_text)
            m_list_index = static_cast<int>(i);
    }
    changed(Property::Text);
}

void ComboBox::choose(int index)
{
    TAPPALOO_ASSERT(index >= -1 && index < static_cast<int>(m_items.size()), "no such entry");
    std::string text = index < 0 ? std::string() : m_items[static_cast<std::size_t>(index)];
    // Both are compared: typed text outside the list also has index -1, and choose(-1) must still
    // clear it.
    if (m_list_index == index && m_text == text)
        return;
    m_list_index = index;
    m_text = std::move(text);
    changed(Property::Text);
}

void ComboBox::set_text(std::string text)
{
    TAPPALOO_ASSERT(m_style == ComboStyle::Editable, "a drop-down list takes no typed text");
    // Cutting comes before comparing, so only a change of the kept text counts: with bound 3,
    // "1234" over "123" is none.
    text = first_characters(std::move(text), m_max_length);
    if (m_text == text)
        return;
    m_text = std::move(text);
    m_list_index = -1;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i] == m_text)
            m_list_index = static_cast<int>(i);
    }
    changed(Property::Text);
}

ProgressBar::ProgressBar(std::string name, Form& form, Control* parent, Rect rect, float max)
    : Control(ControlKind::ProgressBar, std::move(name), form, parent, rect)
    , m_max(max)
{
}

void ProgressBar::set_max(float max)
{
    // To shrink a range below the present value, lower the value first: a bar at 60 of 100 must
    // drop to 10 or less before its max becomes 10.
    TAPPALOO_ASSERT(max > 0 && m_value <= max, "a bar's max holds its value");
    if (m_max == max)
        return;
    m_max = max;
    changed(Property::Value);
}

void ProgressBar::set_value(float value)
{
    // Both ends are allowed, so a bar with max 10 can stand at 10.
    TAPPALOO_ASSERT(value >= 0 && value <= m_max, "a bar's value lies within its range");
    if (m_value == value)
        return;
    m_value = value;
    changed(Property::Value);
}

Shape::Shape(std::string name, Form& form, Control* parent, Rect rect, SystemColour fill)
    : Control(ControlKind::Shape, std::move(name), form, parent, rect)
    , m_fill(fill)
{
}

Line::Line(std::string name, Form& form, Control* parent, float x1, float y1, float x2, float y2)
    : Control(ControlKind::Line, std::move(name), form, parent,
              { std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1) })
{
}

Image::Image(std::string name, Form& form, Control* parent, Rect rect, std::string picture)
    : Control(ControlKind::Image, std::move(name), form, parent, rect)
    , m_picture(std::move(picture))
{
}

Timer::Timer(std::string name, Form& form, Control* parent)
    : Control(ControlKind::Timer, std::move(name), form, parent, {})
{
    // This only keeps the timer out of view; fire does not look at visibility.
    set_visible(false);
}

Timer::~Timer()
{
    // The host is reached through the form, so it must still exist when the form releases its
    // timers.
    form().host().timer_destroyed(*this);
}

void Timer::set_interval(int interval)
{
    TAPPALOO_ASSERT(interval >= 0, "a timer's interval is 0 or more");
    if (m_interval == interval)
        return;
    m_interval = interval;
    // Before loading, a non-zero interval is only stored, while a stop reaches the host at any
    // time. The host hears of it before the observers do.
    if (form().loaded() || interval == 0)
        form().host().timer_changed(*this);
    changed(Property::Interval);
}

bool Timer::fire()
{
    // A tick that arrives after the timer was stopped is dropped here, as is one that arrives
    // while the handler runs, for example from a nested message loop.
    if (m_firing || m_interval == 0)
        return false;
    m_firing = true;
    if (on_timer)
        on_timer();
    m_firing = false;
    return true;
}

} // namespace tappaloo::platform
