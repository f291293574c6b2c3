#include "tests/qt/qt_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace tappaloo::qt_testing {

using namespace platform;

std::chrono::milliseconds FakeClock::elapsed() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_now - m_start);
}

void FakeClock::advance(qt::QtRuntime& runtime, std::chrono::milliseconds span)
{
    TimePoint target = m_now + span;
    for (;;) {
        // Armed afresh from the schedule: inside a handler, its own timer is left out.
        runtime.clock_moved();
        auto due = runtime.wake_up_at();
        // A nested advance may have moved the clock past this one's target: ticks due by now
        // are overdue either way.
        if (!due || *due > std::max(target, m_now))
            break;
        m_now = std::max(m_now, *due);
        if (!deliver_due(runtime))
            break;
    }
    m_now = std::max(m_now, target);
    runtime.clock_moved();
    // A wake-up before the next tick is due delivers nothing.
    runtime.wake_up();
}

void FakeClock::stall(qt::QtRuntime& runtime, std::chrono::milliseconds span)
{
    m_now += span;
    deliver_due(runtime);
}

void FakeClock::pass_first_ticks(qt::QtRuntime& runtime, const Form& form)
{
    int longest = 0;
    for (const Timer* timer : form.timers())
        longest = std::max(longest, timer->interval());
    advance(runtime, std::chrono::milliseconds(longest));
    process_events();
}

// The runtime's wake-up, armed at once for a tick that is due, delivers it from the event loop.
bool FakeClock::deliver_due(qt::QtRuntime& runtime)
{
    runtime.clock_moved();
    for (int round = 0; round < 1000; ++round) {
        auto due = runtime.wake_up_at();
        if (!due || *due > m_now)
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    ADD_FAILURE() << "the runtime's wake-up did not deliver the ticks that were due";
    return false;
}

RealWindow::RealWindow(qt::QtRuntime& runtime, const Form& form)
    : m_runtime(runtime)
    , m_form(form)
{
}

qt::FormWindow* RealWindow::window() const
{
    return m_runtime.window(m_form);
}

QWidget* RealWindow::widget(std::string_view name) const
{
    qt::FormWindow* shown = window();
    if (!shown) {
        ADD_FAILURE() << m_form.name() << " has no window";
        return nullptr;
    }
    QString object_name = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    auto* found = shown->findChild<QWidget*>(object_name);
    if (!found)
        ADD_FAILURE() << "no widget for " << name << " in " << m_form.name();
    return found;
}

namespace {

template<class W>
W* as(QWidget* widget, std::string_view name)
{
    auto* result = dynamic_cast<W*>(widget);
    if (widget && !result)
        ADD_FAILURE() << name << " is drawn by another kind of widget";
    return result;
}

} // namespace

QPushButton* RealWindow::button(std::string_view name) const
{
    return as<QPushButton>(widget(name), name);
}

QComboBox* RealWindow::combo(std::string_view name) const
{
    return as<QComboBox>(widget(name), name);
}

platform::qt::BarWidget* RealWindow::bar(std::string_view name) const
{
    return as<platform::qt::BarWidget>(widget(name), name);
}

QGroupBox* RealWindow::frame(std::string_view name) const
{
    return as<QGroupBox>(widget(name), name);
}

qt::LabelWidget* RealWindow::label(std::string_view name) const
{
    return as<qt::LabelWidget>(widget(name), name);
}

qt::TabWidget* RealWindow::tabs(std::string_view name) const
{
    return as<qt::TabWidget>(widget(name), name);
}

QRect RealWindow::rect_in_window(std::string_view name) const
{
    QWidget* w = widget(name);
    if (!w)
        return {};
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

void RealWindow::click(std::string_view name) const
{
    if (QWidget* w = widget(name))
        click_at(name, w->rect().center());
}

void RealWindow::click_at(std::string_view name, QPoint point) const
{
    QWidget* w = widget(name);
    if (!w)
        return;
    // Sent to the window at that place, so a disabled, hidden or covered widget or a window
    // blocked by a modal one gets nothing, as with a real mouse.
    QWindow* handle = w->window()->windowHandle();
    QPoint at = w->mapTo(w->window(), point);
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, at);
}

void RealWindow::click_tab(std::string_view name, int index) const
{
    if (qt::TabWidget* t = tabs(name))
        click_at(name, t->tab_rect(index).center());
}

void RealWindow::pick(std::string_view name, int index) const
{
    QComboBox* box = combo(name);
    if (!box)
        return;
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    click_at(name, arrow.center());
    if (!wait_until([&] { return box->view()->isVisible(); })) {
        ADD_FAILURE() << "the list of " << name << " did not open";
        return;
    }
    // The list ignores a release that comes within a double-click time of its opening click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // An entry below the list's visible rows is scrolled to first, as a player scrolls to it.
    QAbstractItemView* view = box->view();
    view->scrollTo(view->model()->index(index, 0));
    QRect item = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    wait_until([&] { return !view->isVisible(); });
}

void RealWindow::type(std::string_view name, const QString& text) const
{
    QComboBox* box = combo(name);
    if (!box || !box->lineEdit()) {
        ADD_FAILURE() << name << " takes no typing";
        return;
    }
    click_at(name, box->lineEdit()->geometry().center());
    box->lineEdit()->selectAll();
    for (char32_t character : text.toUcs4()) {
        if (character < 0x80) {
            QTest::keyClick(box->lineEdit(), static_cast<char>(character));
        } else {
            // Full-width characters come from the input method, as a Japanese keyboard gives
            // them; one beyond the BMP whole, both halves in one commit.
            QInputMethodEvent commit;
            commit.setCommitString(QString::fromUcs4(&character, 1));
            QApplication::sendEvent(box->lineEdit(), &commit);
        }
    }
}

void RealWindow::key(Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    if (qt::FormWindow* shown = window())
        QTest::keyClick(shown->windowHandle(), key, modifiers);
}

std::string RealWindow::focused_name() const
{
    QWidget* focus = QApplication::focusWidget();
    qt::FormWindow* shown = window();
    if (!focus || !shown)
        return {};
    Control* control = shown->control(focus);
    return control ? control->name() : std::string();
}

namespace {

// Watchers that have not found their modal window yet.
int g_pending_watchers = 0;

// A modal window that the test leaves open would hold the click that opened it for ever: once
// no watcher is pending any more, it fails the test and is closed.
void guard_left_open(QWidget& modal)
{
    QPointer<QWidget> left = &modal;
    auto* guard = new QTimer(&modal);
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    QObject::connect(guard, &QTimer::timeout, guard, [=] {
        if (!left || !left->isVisible() || QApplication::activeModalWidget() != left) {
            guard->stop();
            return;
        }
        if (g_pending_watchers > 0)
            since->restart();
        if (since->elapsed() < 5000)
            return;
        guard->stop();
        ADD_FAILURE() << "a modal window was left open: " << left->windowTitle().toStdString();
        if (auto* box = dynamic_cast<QMessageBox*>(left.data()))
            box->done(QMessageBox::Ok);
        else
            left->close();
    });
    guard->start(50);
}

} // namespace

void when_modal(std::function<void(QWidget& modal)> during, int timeout_ms)
{
    // Polls for the modal window: it opens inside a handler that the test cannot interrupt.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto* watcher = new QTimer(qApp);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    ++g_pending_watchers;
    QObject::connect(watcher, &QTimer::timeout, watcher, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != before && modal->isVisible()) {
            watcher->stop();
            watcher->deleteLater();
            --g_pending_watchers;
            // The keyboard focus is the active window's: the test acts on the window as the
            // player sees it.
            if (!QTest::qWaitForWindowActive(modal))
                ADD_FAILURE() << "the modal window did not become active";
            QPointer<QWidget> open = modal;
            during(*modal);
            if (open)
                guard_left_open(*open);
            return;
        }
        if (started->elapsed() > timeout_ms) {
            watcher->stop();
            watcher->deleteLater();
            --g_pending_watchers;
            ADD_FAILURE() << "no modal window opened";
        }
    });
    watcher->start(5);
}

void press_ok(QMessageBox& box)
{
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    if (!ok) {
        ADD_FAILURE() << "the message box has no OK button";
        box.done(QMessageBox::Ok);
        return;
    }
    QTest::mouseClick(ok, Qt::LeftButton);
}

bool wait_until(const std::function<bool()>& condition, int timeout_ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeout_ms)
            return false;
        QTest::qWait(1);
    }
    return true;
}

void process_events()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QtMainFixture::QtMainFixture(Ticks ticks)
    : runtime(ticks == Ticks::OnAFakeClock ? clock.reader() : qt::QtRuntime::steady_clock())
{
    runtime.start(main);
    qt::FormWindow* shown = runtime.window(main);
    if (!shown || !QTest::qWaitForWindowExposed(shown) || !QTest::qWaitForWindowActive(shown))
        ADD_FAILURE() << "the main window did not come up";
}

namespace {

// The bounding box of the pixels that a label's text draws, in the label's coordinates: the label
// painted over its own background colour, and every pixel inside its text box and its border that
// differs.
QRect ink(qt::LabelWidget& label)
{
    QColor background = label.palette().color(QPalette::Window);
    QImage picture(label.size(), QImage::Format_ARGB32);
    picture.fill(background);
    label.render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    QRect drawn;
    // A bordered label's border lines lie along its top and left edges and one pixel inside its
    // bottom and right edges.
    bool bordered = label.text_box() != label.rect();
    QRect box = label.text_box() & (bordered ? label.rect().adjusted(1, 1, -2, -2) : label.rect());
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (picture.pixel(x, y) != background.rgba())
                drawn |= QRect(x, y, 1, 1);
        }
    }
    return drawn;
}

std::string describe(const QRect& rect)
{
    return std::to_string(rect.left()) + "," + std::to_string(rect.top()) + " to " + std::to_string(rect.right()) + ","
        + std::to_string(rect.bottom());
}

} // namespace

void expect_labels_clear_of_neighbours(const qt::FormWindow& window)
{
    auto* self = const_cast<qt::FormWindow*>(&window);
    std::vector<qt::LabelWidget*> labels;
    // The widgets have no meta-objects of their own: findChildren would take any widget for one.
    for (QWidget* widget : self->findChildren<QWidget*>()) {
        auto* label = dynamic_cast<qt::LabelWidget*>(widget);
        if (label && label->isVisibleTo(self) && !label->text().isEmpty())
            labels.push_back(label);
    }
    for (qt::LabelWidget* label : labels) {
        SCOPED_TRACE(label->objectName().toStdString() + " " + label->text().toStdString());
        QRect text = ink(*label).translated(label->pos());
        if (text.isEmpty())
            continue;
        QRect near = text.adjusted(-1, -1, 1, 1); // a pixel beside the text touches it
        QWidget* container = label->parentWidget();
        bool opaque = label->testAttribute(Qt::WA_OpaquePaintEvent);
        // What the label paints over: its box, or the part of it that its mask leaves.
        QRegion drawn = label->mask().isEmpty() ? QRegion(label->geometry()) : label->mask().translated(label->pos());
        bool above = false; // the widgets of a container are stacked in the order of its children
        for (QWidget* other : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == label)
                above = true;
            if (other == label || !other->isVisibleTo(self))
                continue;
            QRect box = other->geometry();
            if (auto* neighbour = dynamic_cast<qt::LabelWidget*>(other)) {
                // A label without a border shows only its text; a bordered one, its border too.
                box = neighbour->text_box() == neighbour->rect() ? ink(*neighbour).translated(neighbour->pos())
                                                                 : neighbour->geometry();
            }
            EXPECT_FALSE(opaque && !above && drawn.intersects(box))
                << "the label's box at " << describe(label->geometry()) << " covers a part of "
                << other->objectName().toStdString() << " at " << describe(box);
            EXPECT_FALSE(near.intersects(box)) << "the text at " << describe(text) << " touches "
                                               << other->objectName().toStdString() << " at " << describe(box);
        }
        if (auto* frame = dynamic_cast<QGroupBox*>(container)) {
            QStyleOptionGroupBox option;
            option.initFrom(frame);
            option.text = frame->title();
            option.subControls = QStyle::SC_GroupBoxFrame;
            // The classic frame is two lines, a dark one and a light one, inside this rect.
            QRect inside = frame->style()
                               ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, frame)
                               .adjusted(2, 2, -2, -2);
            EXPECT_TRUE(inside.contains(near)) << "the text at " << describe(text) << " reaches the border of "
                                               << frame->objectName().toStdString() << " around " << describe(inside);
            EXPECT_TRUE(!opaque || inside.contains(drawn.boundingRect()))
                << "the label's box at " << describe(drawn.boundingRect()) << " covers the border of "
                << frame->objectName().toStdString() << " around " << describe(inside);
        }
    }
}

} // namespace tappaloo::qt_testing
