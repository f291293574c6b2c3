// The window tests' probe on the Qt runtime, on the offscreen platform: widgets found by their
// object names (each control's name), driven with QTest's real mouse clicks and key presses
// sent to the window at a place, on the fake clock of tests/qt.

#include "tests/window_rules/window_probe.h"

#include "platform/qt/form_window.h"
#include "tests/qt/qt_fixture.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <algorithm>

namespace tappaloo::window_testing {
namespace {

using namespace platform;

// toStdString encodes as UTF-8 whatever the locale, so what a widget shows can be compared byte
// for byte with UTF-8 text on any machine.
std::string utf8(const QString& text)
{
    return text.toStdString();
}

// Readings look their widget up afresh on each call and keep no pointer, so a window that closes
// between two calls gives an empty, false or -1 reading and not a stale one. Input goes through a
// RealWindow made for the call, and the event queue is then run so that the next reading sees what
// the input did.
class QtProbe final : public WindowProbe {
public:
    Runtime& runtime() override { return m_runtime; }
    void start(Form& main) override
    {
        m_runtime.start(main);
        qt::FormWindow* shown = m_runtime.window(main);
        // The null test comes first because both waits use the window. Exposure and activation are
        // waited for since focus, and with it the keys, depends on an active window. A failure is
        // recorded but does not stop the caller.
        if (!shown || !QTest::qWaitForWindowExposed(shown) || !QTest::qWaitForWindowActive(shown))
            ADD_FAILURE() << "the main window did not come up";
    }

    bool has_window(const Form& form) override { return m_runtime.window(form) != nullptr; }
    Pixels client_area(const Form& form) override
    {
        qt::FormWindow* shown = m_runtime.window(form);
        if (!shown)
            return {};
        // geometry() leaves out the window's frame, so this is the client area, its corner in
        // screen coordinates.
        QRect area = shown->geometry();
        return { area.x(), area.y(), area.width(), area.height() };
    }
    unsigned dpi(const Form&) override { return 96; }

    bool has_widget(const Control& control) override { return widget(control) != nullptr; }
    Pixels place(const Control& control) override
    {
        QWidget* w = widget(control);
        if (!w)
            return {};
        // Mapped up through every parent to the window, so a control inside a frame or a tab page
        // is placed from the window's corner and not from its parent's.
        QPoint at = w->mapTo(w->window(), QPoint(0, 0));
        return { at.x(), at.y(), w->width(), w->height() };
    }
    std::string text(const Control& control) override
    {
        // A dynamic_cast of a null pointer is null, so a control without a widget falls through
        // all four casts to the empty text, as does a widget of another kind.
        QWidget* w = widget(control);
        if (auto* button = dynamic_cast<QPushButton*>(w))
            return utf8(button->text());
        if (auto* frame = dynamic_cast<QGroupBox*>(w))
            return utf8(frame->title());
        if (auto* label = dynamic_cast<qt::LabelWidget*>(w))
            return utf8(label->text());
        if (auto* combo = dynamic_cast<QComboBox*>(w))
            return utf8(combo->currentText());
        return {};
    }
    bool visible(const Control& control) override
    {
        QWidget* w = widget(control);
        // Qt also counts a widget as hidden while a parent is hidden, so this tells what is on
        // show and not just the control's own setting.
        return w && w->isVisible();
    }
    bool enabled(const Control& control) override
    {
        QWidget* w = widget(control);
        return w && w->isEnabled();
    }
    int bar_value(const ProgressBar& bar) override
    {
        auto* w = dynamic_cast<qt::BarWidget*>(widget(bar));
        // -1 marks a missing bar, since 0 is a real position.
        return w ? w->value() : -1;
    }
    int bar_maximum(const ProgressBar& bar) override
    {
        auto* w = dynamic_cast<qt::BarWidget*>(widget(bar));
        return w ? w->maximum() : -1;
    }
    int chosen_entry(const ComboBox& combo) override
    {
        auto* w = dynamic_cast<QComboBox*>(widget(combo));
        // currentIndex() is itself -1 when no entry is chosen, so -1 here means either that or no
        // combo box.
        return w ? w->currentIndex() : -1;
    }
    int tab_in_front(const TabControl& tabs) override
    {
        auto* w = dynamic_cast<qt::TabWidget*>(widget(tabs));
        return w ? w->current() : -1;
    }
    std::vector<std::string> tab_captions(const TabControl& tabs) override
    {
        std::vector<std::string> captions;
        if (auto* w = dynamic_cast<qt::TabWidget*>(widget(tabs))) {
            for (const QString& caption : w->captions())
                captions.push_back(utf8(caption));
        }
        return captions;
    }
    std::string focused(const Form& form) override { return real(form).focused_name(); }

    void click(const Control& control) override
    {
        real(control.form()).click(control.name());
        qt_testing::process_events();
    }
    void clicks(const Control& control, int count) override
    {
        // Each click has its events run before the next is sent, so a click that disables the
        // control or opens something affects the ones after it. A count of 0 does nothing.
        for (int i = 0; i < count; ++i)
            click(control);
    }
    void click_tab(const TabControl& tabs, int index) override
    {
        real(tabs.form()).click_tab(tabs.name(), index);
        qt_testing::process_events();
    }
    void pick(const ComboBox& combo, int index) override
    {
        // A disabled list does not open: the click is all the player can do.
        QWidget* w = widget(combo);
        // Only a widget that exists and is disabled gets the bare click; a missing one goes on to
        // pick.
        if (w && !w->isEnabled())
            real(combo.form()).click(combo.name());
        else
            real(combo.form()).pick(combo.name(), index);
        qt_testing::process_events();
    }
    void type(const ComboBox& combo, std::string_view text) override
    {
        // The size is passed along because a string_view need not end in a zero.
        real(combo.form()).type(combo.name(), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        qt_testing::process_events();
    }
    void key(const Form& form, Key key) override
    {
        real(form).key(qt_key(key));
        qt_testing::process_events();
    }
    void control_key(const Form& form, Key key, bool shift) override
    {
        real(form).key(qt_key(key), shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        qt_testing::process_events();
    }
    static Qt::Key qt_key(Key key)
    {
        // Return and Enter stay apart: Qt::Key_Return is the main key, Qt::Key_Enter the keypad's.
        // The starting value keeps the result defined should no case match.
        Qt::Key code = Qt::Key_Return;
        switch (key) {
        case Key::Return: code = Qt::Key_Return; break;
        case Key::Enter: code = Qt::Key_Enter; break;
        case Key::Space: code = Qt::Key_Space; break;
        case Key::Escape: code = Qt::Key_Escape; break;
        case Key::Tab: code = Qt::Key_Tab; break;
        case Key::PageDown: code = Qt::Key_PageDown; break;
        case Key::PageUp: code = Qt::Key_PageUp; break;
        }
        return code;
    }
    // Clicked into, all selected with Ctrl+A, and Ctrl+V.
    void paste(const ComboBox& combo, std::string_view text) override
    {
        auto* box = dynamic_cast<QComboBox*>(widget(combo));
        // A combo box has a line edit only while it is editable; a plain drop-down list has
        // nowhere to paste into.
        if (!box || !box->lineEdit()) {
            ADD_FAILURE() << combo.name() << " takes no paste";
            return;
        }
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        // The line edit is a child of the combo box, so its geometry is already in the combo box's
        // coordinates, the ones for a place within that control.
        real(combo.form()).click_at(combo.name(), box->lineEdit()->geometry().center());
        // Selecting everything first makes the paste replace the old text; without it the new text
        // would land at the cursor.
        QTest::keyClick(box->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        qt_testing::process_events();
    }
    void close_box(const Form& form) override
    {
        // Closing the QWindow, not the widget, brings the close in as the window system would, and
        // the form gets its close event.
        if (qt::FormWindow* shown = m_runtime.window(form))
            shown->windowHandle()->close();
        qt_testing::process_events();
    }

    // Through the accessibility interface, as an automation tool sets a field: the edit
    // field's text, and the list's row.
    void set_text_from_outside(const ComboBox& combo, std::string_view text) override
    {
        auto* box = dynamic_cast<QComboBox*>(widget(combo));
        QString value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        if (!box)
            return;
        if (QAccessibleInterface* field = box->lineEdit() ? QAccessible::queryAccessibleInterface(box->lineEdit()) : nullptr) {
            field->setText(QAccessible::Value, value);
            // The length is read after setText, so the range covers whatever the field holds by
            // now: if it took "12", characters 0 to 2 are replaced; if it kept a longer text, all
            // of that is.
            if (QAccessibleEditableTextInterface* editable = field->editableTextInterface())
                editable->replaceText(0, static_cast<int>(box->lineEdit()->text().size()), value);
        }
        if (QAccessibleInterface* list = QAccessible::queryAccessibleInterface(box))
            list->setText(QAccessible::Value, value);
        qt_testing::process_events();
    }
    void choose_from_outside(const ComboBox& combo, int index) override
    {
        if (QAccessibleInterface* box = QAccessible::queryAccessibleInterface(widget(combo))) {
            // Child 0 of a combo box's accessible object is its list, whose rows are chosen
            // through the table interface.
            QAccessibleInterface* list = box->child(0);
            if (list && list->tableInterface())
                list->tableInterface()->selectRow(index);
        }
        qt_testing::process_events();
    }
    AccessibleReading accessible(const Control& control) override
    {
        AccessibleReading reading;
        QAccessibleInterface* object = QAccessible::queryAccessibleInterface(widget(control));
        // With no object the reading goes back with found unset, which tells a missing control
        // from one whose name and value are empty.
        if (!object)
            return reading;
        reading.found = true;
        reading.progress_bar = object->role() == QAccessible::ProgressBar;
        // Qt's objects say what the player may edit; a progress bar is never editable.
        reading.read_only = object->state().readOnly || !object->state().editable;
        reading.invisible = object->state().invisible;
        reading.name = utf8(object->text(QAccessible::Name));
        reading.description = utf8(object->text(QAccessible::Description));
        // Twelve significant digits in 'g' form drop trailing zeros, so 40.0 reads "40". An object
        // without a value interface leaves the value empty.
        if (QAccessibleValueInterface* value = object->valueInterface())
            reading.value = utf8(QString::number(value->currentValue().toDouble(), 'g', 12));
        return reading;
    }

    void pass_time(std::int64_t ms) override { m_clock.advance(m_runtime, std::chrono::milliseconds(ms)); }
    // A button holds a Space key's release until it knows it is no auto-repeat.
    void settle() override
    {
        // Buttons of every window are looked at, not just the front one's, and the events are run
        // once more afterwards for what the releases set off.
        qt_testing::wait_until([] {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* button = dynamic_cast<qt::ButtonWidget*>(widget);
                if (button && button->release_waiting())
                    return false;
            }
            return true;
        });
        qt_testing::process_events();
    }
    bool settle_until(const std::function<bool()>& condition) override { return qt_testing::wait_until(condition); }
    void when_open(std::function<void(Opened&)> during) override
    {
        qt_testing::when_modal([this, during = std::move(during)](QWidget& modal) {
            // The callback may close the window and have it deleted. The QPointer then turns null,
            // and the check after the callback skips it.
            QPointer<QWidget> open = &modal;
            Opened opened;
            if (auto* box = qobject_cast<QMessageBox*>(&modal))
                opened.text = utf8(box->text());
            else if (auto* window = dynamic_cast<qt::FormWindow*>(&modal))
                opened.form = window->form();
            during(opened);
            // A message box still up is answered here so that its modal loop can end. A form's
            // window is not closed here: that is left to the callback.
            if (auto* box = qobject_cast<QMessageBox*>(open.data()); box && box->isVisible())
                qt_testing::press_ok(*box);
        });
    }
    // Into the widget of the box that holds its focus, or a click on its OK.
    bool box_up_after(std::optional<Key> key) override
    {
        // The box is found as the application's active modal widget, so this works only while one
        // is up, as during a when_open callback.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box is up";
            return false;
        }
        if (key) {
            // The box's own focus, whichever window the system has made active under load.
            QWidget* focus = box->focusWidget();
            QTest::keyClick(focus ? focus : box, qt_key(*key));
        } else {
            qt_testing::press_ok(*box);
        }
        qt_testing::process_events();
        return box->isVisible();
    }
    // Qt takes the screen's scale from the environment (QT_SCALE_FACTOR; tests/desktop runs
    // the Qt window tests again at 2 and 1.5).
    bool move_to_dpi(const Form&, unsigned) override { return false; }
    // A widget's picture is its backing store's, drawn whole on every expose.
    int pixels_left_from_before(const Form& form) override
    {
        qt::FormWindow* shown = m_runtime.window(form);
        if (!shown)
            return -1;
        QImage before = shown->grab().toImage();
        shown->repaint();
        QImage after = shown->grab().toImage();
        int differing = 0;
        // Only the area both pictures share is compared, so a change of size between them is not
        // counted. Each differing pixel adds 1.
        for (int y = 0; y < std::min(before.height(), after.height()); ++y) {
            for (int x = 0; x < std::min(before.width(), after.width()); ++x)
                differing += before.pixel(x, y) != after.pixel(x, y);
        }
        return differing;
    }

private:
    qt_testing::RealWindow real(const Form& form) { return { m_runtime, form }; }
    QWidget* widget(const Control& control)
    {
        qt::FormWindow* shown = m_runtime.window(control.form());
        if (!shown)
            return nullptr;
        // findChild searches all levels below the window, so controls in frames and tab pages are
        // found too. It relies on each widget's object name being its control's name, unique
        // within the form.
        return shown->findChild<QWidget*>(QString::fromStdString(control.name()));
    }

    // Must stay declared before the runtime: members are built in this order and the runtime's
    // initializer takes its reader from the clock. They are destroyed in reverse, so the clock
    // outlives the runtime.
    qt_testing::FakeClock m_clock;
    qt::QtRuntime m_runtime { m_clock.reader() };
};

} // namespace

// The Win32 probe defines this function and back_end_name under the same names, so a test program
// links one probe or the other, never both.
std::unique_ptr<WindowProbe> make_probe()
{
    return std::make_unique<QtProbe>();
}

std::string back_end_name()
{
    return "Qt";
}

} // namespace tappaloo::window_testing
