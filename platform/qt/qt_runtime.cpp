#include "platform/qt/qt_runtime.h"

#include "platform/input_order.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/classic_frame.h"
#include "platform/qt/fonts.h"
#include "platform/qt/frame_extents.h"
#include "platform/qt/message_box_keys.h"
#include "platform/qt/qstring.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QInputEvent>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <thread>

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
constexpr QMargins classic_frame = classic_frame_margins(BorderStyle::FixedSingle);
// A window keeps room for its caption bar's buttons.
constexpr int smallest_outer_width = classic_window_metrics(BorderStyle::FixedSingle).min_outer_width;

// Hands every press and release to the runtime before anything else sees it.
class InputFilter final : public QObject {
public:
    explicit InputFilter(std::function<void(const QInputEvent&)> arrives)
        : m_arrives(std::move(arrives))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: m_arrives(static_cast<const QInputEvent&>(*event)); break;
        default: break;
        }
        return false;
    }

private:
    std::function<void(const QInputEvent&)> m_arrives;
};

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
    , m_started(m_now())
{
    TAPPALOO_ASSERT(QApplication::instance(), "the Qt runtime needs a QApplication");
    install_font_substitutes();
    install_accessibility();
    // One look on every desktop, close to the one the windows were designed on.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
        QApplication::setStyle(style);
        QApplication::setPalette(style->standardPalette());
    }
    QApplication::setFont(to_qfont(window_font()));
    // The program ends when its start-up window is unloaded, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    m_tick_timer.setSingleShot(true);
    m_tick_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_tick_timer, &QTimer::timeout, &m_tick_timer, [this] {
        m_armed_for.reset();
        wake_up();
    });
    m_input_filter = std::make_unique<InputFilter>([this](const QInputEvent& event) { input_arrives(event); });
    qApp->installEventFilter(m_input_filter.get());
    QObject::connect(qApp, &QApplication::focusChanged, &m_tick_timer, [](QWidget*, QWidget* now) {
        if (auto* window = now ? dynamic_cast<FormWindow*>(now->window()) : nullptr)
            window->focus_moved(now);
    });
}

QtRuntime::~QtRuntime()
{
    m_tick_timer.stop();
    destroy_windows();
    for (auto& window : m_dropped)
        delete window.data();
}

int QtRuntime::run(Form& main)
{
    start(main);
    if (ended())
        return 0;
    m_in_event_loop = true;
    int status = QApplication::exec();
    m_in_event_loop = false;
    return ended() ? 0 : status;
}

void QtRuntime::start(Form& main)
{
    start_program(main);
}

void QtRuntime::show_message_box(std::string_view text, MessageStyle style)
{
    QMessageBox box(to_qt(style), to_qstring(application_title), to_qstring(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    // The box is named by its title, the application's; a screen reader reads its text from the
    // label inside, once.
    box.setWindowModality(Qt::ApplicationModal);
    if (frames_drawn_by_windows()) {
        // A message box's caption bar carries its close box only, as a fixed dialog's does. (Setting
        // the modality sets the flags afresh.)
        box.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        box.setContentsMargins(classic_frame_margins(BorderStyle::FixedDialog));
        new ClassicFrame(box, BorderStyle::FixedDialog, false);
    }
    if (QWidget* owner = top_window()) {
        box.winId();
        box.windowHandle()->setTransientParent(owner->windowHandle());
    }
    m_boxes.emplace_back(&box);
    hold_back_closing_keys(box, m_now);
    // A box that is hidden to be mapped anew (a modal window brought back to the front, see
    // FormWindow) ends exec() without an answer: it is shown again until it is answered.
    bool answered = false;
    QObject::connect(&box, &QDialog::finished, [&answered] { answered = true; });
    while (!answered && !ended())
        box.exec();
    std::erase_if(m_boxes, [&](const QPointer<QMessageBox>& open) { return !open || open == &box; });
}

void QtRuntime::run_modal_loop(FormWindow& window, FormWindow* owner, ModalLoop& modal)
{
    window.setWindowModality(Qt::ApplicationModal);
    window.present(owner);
    QEventLoop loop;
    modal.native = &loop;
    while (!modal.done && !ended())
        loop.exec(QEventLoop::DialogExec);
    modal.native = nullptr;
}

void QtRuntime::finish_modal_loop(ModalLoop& modal)
{
    if (modal.native)
        modal.native->quit();
}

std::unique_ptr<FormWindow> QtRuntime::make_window(Form& form, FormWindow*)
{
    auto shown = std::make_unique<FormWindow>(form);
    shown->on_input_settled = [this] { arm_wake_up(); };
    return shown;
}

void QtRuntime::drop_window(std::unique_ptr<FormWindow> window)
{
    std::erase_if(m_dropped, [](const QPointer<FormWindow>& dropped) { return !dropped; });
    // The window may be inside one of its own event handlers (the close box, a button's
    // click): it is hidden now and deleted once the event loop is back.
    window->detach();
    window->hide();
    window->deleteLater();
    m_dropped.emplace_back(window.release());
}

void QtRuntime::leave_loops()
{
    for (ModalLoop* modal : modal_loops())
        finish_modal_loop(*modal);
    for (auto& box : m_boxes) {
        if (box)
            box->done(QMessageBox::Ok);
    }
    // Leaves every event loop, nested ones included. Outside QApplication::exec() it must not
    // be called: it would make every later event loop return at once.
    if (m_in_event_loop)
        QCoreApplication::exit(0);
}

bool QtRuntime::input_waiting() const
{
    return std::any_of(windows().begin(), windows().end(), [](const auto& entry) {
        return entry.second && entry.second->input_waiting();
    });
}

void QtRuntime::wake_up()
{
    if (ended())
        return;
    take_in_input();
    if (ended())
        return;
    if (!input_waiting())
        ticks().deliver(now());
    arm_wake_up();
}

void QtRuntime::input_arrives(const QInputEvent& event)
{
    if (ended() || input_waiting())
        return;
    // The ticks' steady clock is the monotonic one, whose milliseconds the X server stamps with.
    TimePoint at = tick_time();
    auto count = static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count());
    auto stamp = static_cast<std::uint32_t>(event.timestamp());
    auto running = std::chrono::duration_cast<std::chrono::milliseconds>(at - m_started);
    ticks().deliver(usable_stamp(stamp, count, running) ? ticks_before_input(stamp, count, at) : at);
    arm_wake_up();
}

void QtRuntime::take_in_input()
{
    // Every event the X server sent before a marker of ours is dispatched, without timers, each
    // after the ticks due before it was made. Qt's reader thread may still be taking them in
    // when the GUI thread gets here (on a busy machine it is, after a stop of the program): the
    // marker waits for it, a second at most; then the events are taken as they have arrived.
    auto* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr; connection && !m_marker)
        m_marker = std::make_unique<XEventMarker>(connection);
    if (m_marker) {
        std::uint32_t mark = m_marker->send();
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (!m_marker->back(mark) && !ended() && std::chrono::steady_clock::now() < until) {
            if (!dispatcher->processEvents(QEventLoop::X11ExcludeTimers))
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    // What the events became (Qt's own input events) comes next; bounded, for a source that
    // never runs dry.
    for (int round = 0; round < 100 && !ended(); ++round) {
        if (!dispatcher->processEvents(QEventLoop::X11ExcludeTimers))
            break;
    }
}

void QtRuntime::arm_wake_up()
{
    auto next = ticks().next_due();
    // A Space release held back to be told from the auto-repeat's comes before every tick that
    // falls due meanwhile: a tick could disable the button, end a measurement or open a message
    // before the click that the player gave first. The ticks wait until the release is settled,
    // 50 ms at most, and then come late, none of them missed.
    if (!next || input_waiting()) {
        m_tick_timer.stop();
        m_armed_for.reset();
        return;
    }
    if (m_armed_for == next && m_tick_timer.isActive())
        return;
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
    m_armed_for.reset();
    arm_wake_up();
}

WindowMetrics QtRuntime::window_metrics(BorderStyle style) const
{
    for (const auto& [form, shown] : windows()) {
        if (shown && shown->isVisible() && shown->windowHandle() && shown->windowHandle()->isExposed()) {
            // A frame that nobody reports is the classic one, not a guess from the window tree.
            if (auto reported = shown->frame_margins())
                m_frames[form->border_style()] = *reported;
        }
    }
    // A window that sets its outer size while it loads is not on the screen yet: the window
    // manager tells what frame it will get.
    QMargins frame = classic_frame;
    if (frames_drawn_by_windows())
        frame = classic_frame_margins(style); // what the windows draw themselves
    else if (auto it = m_frames.find(style); it != m_frames.end())
        frame = it->second;
    else if (auto estimate = frame_estimate(window_hints(style, false, false)))
        frame = *estimate;
    else if (!m_frames.empty())
        frame = m_frames.begin()->second; // the same window manager frames every window
    return { frame.left(),
             frame.top(),
             frame.right(),
             frame.bottom(),
             std::max(smallest_outer_width, frame.left() + frame.right() + 1),
             frame.top() + frame.bottom() + 1 };
}

} // namespace tappaloo::platform::qt
