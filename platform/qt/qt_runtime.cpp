/*
 * Drives a program of forms with Qt: loading a form creates its window, unloading or destroying it
 * takes the window away, and unloading the main form ends everything. Windows, modal loops and
 * open message boxes are kept in lists, so that ending the program can close them from inside
 * nested event loops. Timer ticks pass through one schedule and one Qt timer, which is armed again
 * after the changes made here to the schedule. Once m_ended is set, calls that would open a window
 * or box or start a timer return early.
 */
#include "platform/qt/qt_runtime.h"

#include "platform/qt/accessibility.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qstring.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>
#include <QWindow>

#include <algorithm>

namespace tappaloo::platform::qt {

namespace {

QMessageBox::Icon to_qt(MessageStyle style)
{
    switch (style) {
    case MessageStyle::Plain: return QMessageBox::NoIcon;
    case MessageStyle::Exclamation: return QMessageBox::Warning;
    case MessageStyle::Critical: return QMessageBox::Critical;
    }
    // Reached only by a value outside the enumerators above.
    return QMessageBox::NoIcon;
}

// The frame of the platform the windows were made for, until a window manager shows its own.
constexpr WindowMetrics classic = classic_window_metrics(BorderStyle::FixedSingle);
constexpr QMargins classic_frame { classic.frame_left, classic.frame_top, classic.frame_right, classic.frame_bottom };
// A window keeps room for its caption bar's buttons.
constexpr int smallest_outer_width = classic.min_outer_width;

} // namespace

QtRuntime::Now QtRuntime::steady_clock()
{
    return [] { return TickSchedule::Clock::now(); };
}

QtRuntime::QtRuntime()
    : QtRuntime(steady_clock())
{
}

QtRuntime::QtRuntime(Now clock)
    : m_now(std::move(clock))
{
    TAPPALOO_ASSERT(QApplication::instance(), "the Qt runtime needs a QApplication");
    install_font_substitutes();
    install_accessibility();
    // One look on every desktop, close to the one the windows were designed on.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
        // The application takes ownership of the style, so the pointer stays valid for the palette
        // below.
        QApplication::setStyle(style);
        QApplication::setPalette(style->standardPalette());
    }
    QApplication::setFont(to_qfont(window_font()));
    // The program ends when its start-up window is unloaded, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    // One shot per wake-up: arm_tick_timer() picks the next wait from the schedule each time.
    m_tick_timer.setSingleShot(true);
    m_tick_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_tick_timer, &QTimer::timeout, &m_tick_timer, [this] {
        m_armed_for.reset();
        wake_up();
    });
    // The application outlives this runtime; with the member timer as context, the connection goes
    // when the runtime does.
    QObject::connect(qApp, &QApplication::focusChanged, &m_tick_timer, [](QWidget*, QWidget* now) {
        // The new focus widget is null when focus leaves the program, and its window may be a
        // message box, which the cast filters out.
        if (auto* window = now ? dynamic_cast<FormWindow*>(now->window()) : nullptr)
            window->focus_moved(now);
    });
}

QtRuntime::~QtRuntime()
{
    // Windows are deleted directly here, since no event loop may be left to carry out a
    // deleteLater(). Those in m_dropped that Qt has already deleted read as null, and deleting
    // null does nothing.
    m_tick_timer.stop();
    for (auto& [form, window] : m_windows) {
        if (window) {
            window->detach();
            delete window.data();
        }
    }
    for (auto& window : m_dropped)
        delete window.data();
}

int QtRuntime::run(Form& main)
{
    // Loading can already unload the main form and so end the program; the event loop is then not
    // entered at all.
    start(main);
    if (m_ended)
        return 0;
    m_in_event_loop = true;
    int status = QApplication::exec();
    m_in_event_loop = false;
    return m_ended ? 0 : status;
}

void QtRuntime::start(Form& main)
{
    TAPPALOO_ASSERT(!m_main && !m_ended, "a runtime starts one program");
    m_main = &main;
    main.load();
    if (m_ended || !main.loaded())
        return;
    if (FormWindow* shown = window(main))
        shown->present(nullptr);
}

FormWindow* QtRuntime::window(const Form& form) const
{
    auto it = m_windows.find(&form);
    return it == m_windows.end() ? nullptr : it->second.data();
}

QWidget* QtRuntime::top_window() const
{
    // The innermost modal form comes first. An entry whose form was destroyed holds null and is
    // skipped, as is a form without a visible window.
    for (auto it = m_modal_loops.rbegin(); it != m_modal_loops.rend(); ++it) {
        if (!(*it)->form)
            continue;
        if (FormWindow* shown = window(*(*it)->form); shown && shown->isVisible())
            return shown;
    }
    return m_main ? window(*m_main) : nullptr;
}

void QtRuntime::message_box(std::string_view text, MessageStyle style)
{
    if (m_ended)
        return;
    QMessageBox box(to_qt(style), to_qstring(application_title), to_qstring(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    // The box is named by its title, the application's; a screen reader reads its text too.
    box.setAccessibleDescription(to_qstring(text));
    box.setWindowModality(Qt::ApplicationModal);
    if (QWidget* owner = top_window()) {
        // Creates the native window now; without it windowHandle() would be null before the box is
        // shown.
        box.winId();
        box.windowHandle()->setTransientParent(owner->windowHandle());
    }
    // Listed so that end() can close the box while exec() below blocks.
    m_boxes.emplace_back(&box);
    box.exec();
    std::erase_if(m_boxes, [&](const QPointer<QMessageBox>& open) { return !open || open == &box; });
}

void QtRuntime::show_modal(Form& form)
{
    if (m_ended)
        return;
    if (!form.loaded())
        form.load();
    FormWindow* shown = window(form);
    if (m_ended || !form.loaded() || !shown)
        return;
    // Asked before this form joins m_modal_loops, so the owner comes from what was open already.
    QWidget* owner = top_window();
    shown->setWindowModality(Qt::ApplicationModal);
    shown->present(owner);
    QEventLoop loop;
    ModalLoop modal { &form, &loop };
    m_modal_loops.push_back(&modal);
    while (!modal.done && !m_ended)
        loop.exec(QEventLoop::DialogExec);
    // The entry points into this stack frame and must be gone before it returns.
    std::erase(m_modal_loops, &modal);
}

void QtRuntime::finish_modal(const Form& form)
{
    // An outer loop told to quit returns only after the loops nested in it have; done keeps
    // show_modal() from entering it again.
    for (ModalLoop* modal : m_modal_loops) {
        if (modal->form == &form) {
            modal->done = true;
            modal->loop->quit();
        }
    }
}

void QtRuntime::form_loaded(Form& form)
{
    if (m_ended)
        return;
    TAPPALOO_ASSERT(!window(form), "a form is loaded once until it is unloaded");
    m_windows[&form] = new FormWindow(form);
    m_ticks.start_form(form, now());
    arm_tick_timer();
}

void QtRuntime::form_unloaded(Form& form)
{
    m_ticks.stop_form(form);
    arm_tick_timer();
    drop_window(form);
    finish_modal(form);
    if (&form == m_main)
        end();
}

void QtRuntime::form_destroyed(Form& form)
{
    m_ticks.stop_form(form);
    arm_tick_timer();
    drop_window(form);
    finish_modal(form);
    // Comes after finish_modal(), which finds its entries by this very pointer.
    for (ModalLoop* modal : m_modal_loops) {
        if (modal->form == &form)
            modal->form = nullptr;
    }
    if (&form == m_main)
        m_main = nullptr;
}

void QtRuntime::drop_window(const Form& form)
{
    auto it = m_windows.find(&form);
    if (it == m_windows.end())
        return;
    // Copied before the erase, which destroys the map's own pointer.
    QPointer<FormWindow> dropped = it->second;
    m_windows.erase(it);
    std::erase_if(m_dropped, [](const QPointer<FormWindow>& window) { return !window; });
    if (!dropped)
        return;
    // The window may be inside one of its own event handlers (the close box, a button's
    // click): it is hidden now and deleted once the event loop is back.
    dropped->detach();
    dropped->hide();
    dropped->deleteLater();
    m_dropped.push_back(dropped);
}

void QtRuntime::end()
{
    if (m_ended)
        return;
    // Set before anything closes, so that handlers run from here on cannot open new windows.
    m_ended = true;
    m_ticks.clear();
    arm_tick_timer();
    // Each call erases the entry it is given, so the loop terminates.
    while (!m_windows.empty())
        drop_window(*m_windows.begin()->first);
    for (ModalLoop* modal : m_modal_loops) {
        modal->done = true;
        modal->loop->quit();
    }
    for (auto& box : m_boxes) {
        if (box)
            box->done(QMessageBox::Ok);
    }
    // Leaves every event loop, nested ones included. Outside QApplication::exec() it must not
    // be called: it would make every later event loop return at once.
    if (m_in_event_loop)
        QCoreApplication::exit(0);
}

void QtRuntime::timer_changed(Timer& timer)
{
    if (m_ended)
        return;
    // Only a change of interval gets here: the same interval again leaves the phase alone.
    if (timer.interval() == 0 || !timer.form().loaded())
        m_ticks.stop(timer);
    else
        m_ticks.start(timer, now());
    arm_tick_timer();
}

void QtRuntime::timer_destroyed(Timer& timer)
{
    m_ticks.stop(timer);
    arm_tick_timer();
}

void QtRuntime::wake_up()
{
    if (m_ended)
        return;
    m_ticks.deliver(now());
    arm_tick_timer();
}

void QtRuntime::arm_tick_timer()
{
    auto next = m_ticks.next_due();
    if (!next) {
        m_tick_timer.stop();
        m_armed_for.reset();
        return;
    }
    if (m_armed_for == next && m_tick_timer.isActive())
        return;
    // Rounded up, so the timer is not set to fire before the tick is due: 15.2 ms left gives a
    // wait of 16. An overdue tick, say by 3 ms, gives 0.
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - now());
    m_tick_timer.start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0)));
    m_armed_for = next;
}

std::optional<TickSchedule::TimePoint> QtRuntime::wake_up_at() const
{
    if (!m_tick_timer.isActive())
        return std::nullopt;
    return m_armed_for;
}

void QtRuntime::clock_moved()
{
    // Without this, an unchanged due time would take the early return in arm_tick_timer() and keep
    // a wait computed from the old time.
    m_armed_for.reset();
    arm_tick_timer();
}

WindowMetrics QtRuntime::window_metrics(BorderStyle style) const
{
    // Exposed windows refresh the stored frame of their style, which remains after they close.
    // Without one for this style, another style's measured frame serves, and the classic frame
    // only when nothing has been measured.
    for (const auto& [form, shown] : m_windows) {
        if (shown && form->border_style() == style && shown->isVisible() && shown->windowHandle()
            && shown->windowHandle()->isExposed())
            m_frames[style] = shown->frame_margins();
    }
    QMargins frame = classic_frame;
    if (auto it = m_frames.find(style); it != m_frames.end())
        frame = it->second;
    else if (!m_frames.empty())
        frame = m_frames.begin()->second; // the same window manager frames every window
    // The minimum sizes leave at least one client pixel: a frame of 30 above and 4 below gives a
    // least outer height of 35.
    return { frame.left(),
             frame.top(),
             frame.right(),
             frame.bottom(),
             std::max(smallest_outer_width, frame.left() + frame.right() + 1),
             frame.top() + frame.bottom() + 1 };
}

} // namespace tappaloo::platform::qt
