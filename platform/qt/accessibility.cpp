#include "platform/qt/accessibility.h"

#include "platform/qt/form_window.h"
#include "platform/qt/widgets.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QWindow>

#include <vector>

namespace tappaloo::platform::qt {

QString spoken_caption(const QString& caption)
{
    const QStringList parts = caption.split(QLatin1Char(' '));
    if (parts.size() < 2)
        return caption;
    for (const QString& part : parts) {
        qsizetype one_character = !part.isEmpty() && part.front().isHighSurrogate() ? 2 : 1;
        if (part.size() != one_character)
            return caption;
    }
    return parts.join(QString());
}

QString spoken_label(const QString& text)
{
    QString name = text;
    name.replace(QChar::LineSeparator, QLatin1Char(' '));
    while (!name.isEmpty()
           && (name.back().isSpace() || name.back() == QLatin1Char(':') || name.back() == QChar(0xFF1A)))
        name.chop(1);
    return name;
}

void announce_focus_again(QWidget& widget)
{
    if (!QAccessible::isActive() || !widget.hasFocus())
        return;
    // Qt 6.4 sends a name change without the name, which a reader cannot speak, and a reader
    // takes a focus event for the focus it already has as nothing new. A new interface for the
    // widget is a new object to the reader, which it announces with its name and value.
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(&widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    QAccessibleEvent focused(&widget, QAccessible::Focus);
    QAccessible::updateAccessibility(&focused);
}

namespace {

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// The children a reader walks through: a widget's child widgets, without other windows and
// without the separator lines, which say nothing.
QWidgetList reader_children(const QWidget* widget)
{
    QWidgetList children;
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && !dynamic_cast<LineWidget*>(child))
            children << child;
    }
    return children;
}

// A container whose children are its reader children.
class ContainerInterface : public QAccessibleWidget {
public:
    ContainerInterface(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }

    int childCount() const override { return static_cast<int>(reader_children(widget()).size()); }
    QAccessibleInterface* child(int index) const override
    {
        QWidgetList children = reader_children(widget());
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        auto* object = child ? qobject_cast<QWidget*>(child->object()) : nullptr;
        return object ? static_cast<int>(reader_children(widget()).indexOf(object)) : -1;
    }
    // The program's windows take no names from a reader.
    void setText(QAccessible::Text, const QString&) override {}
};

// A frame is a group named by its title.
class FrameInterface final : public ContainerInterface {
public:
    explicit FrameInterface(FrameWidget* frame)
        : ContainerInterface(frame, QAccessible::Grouping)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name)
            return static_cast<FrameWidget*>(widget())->title();
        return ContainerInterface::text(type);
    }
};

// A label reads as its text; a line break in it reads as one. It names the widgets it labels.
class LabelInterface final : public QAccessibleWidget {
public:
    explicit LabelInterface(LabelWidget* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        if (type != QAccessible::Name)
            return QAccessibleWidget::text(type);
        QString shown = label()->text();
        return shown.replace(QChar::LineSeparator, QLatin1Char('\n'));
    }
    void setText(QAccessible::Text, const QString&) override {}

    Relations relations(QAccessible::Relation match) const override
    {
        Relations found = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled) {
            for (QWidget* named : label()->labelled())
                found.append({ QAccessible::queryAccessibleInterface(named), QAccessible::Labelled });
        }
        return found;
    }

private:
    LabelWidget* label() const { return static_cast<LabelWidget*>(widget()); }
};

// The name that a label gives the widget beside it, with the widget's place where the label
// names several; empty for a widget that no label names.
QString name_from_label(const NamedByLabel& named)
{
    LabelWidget* label = named.naming_label();
    if (!label)
        return {};
    QString name = spoken_label(label->text());
    if (!named.label_place().isEmpty())
        name += QLatin1Char(' ') + spoken_label(named.label_place());
    return name;
}

// The label as the one label of a widget it names, in place of the frame around it.
Relations label_relation(const NamedByLabel& named, const Relations& otherwise)
{
    if (!named.naming_label())
        return otherwise;
    Relations found;
    for (const auto& relation : otherwise) {
        if (relation.second != QAccessible::Label)
            found.append(relation);
    }
    found.append({ QAccessible::queryAccessibleInterface(named.naming_label()), QAccessible::Label });
    return found;
}

// A button is named by its caption as words, and pressing it through the reader is clicking it:
// never while it is disabled.
class ButtonInterface final : public QAccessibleWidget {
public:
    explicit ButtonInterface(ButtonWidget* button)
        : QAccessibleWidget(button, QAccessible::PushButton)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name)
            return spoken_caption(button()->text());
        if (type == QAccessible::Description) {
            QStringList parts;
            for (LabelWidget* label : button()->describing_labels())
                parts << spoken_caption(spoken_label(label->text()));
            return parts.join(QLatin1Char(' '));
        }
        return QAccessibleWidget::text(type);
    }
    void setText(QAccessible::Text, const QString&) override {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        return state;
    }

    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << pressAction(); }
    void doAction(const QString& action) override
    {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // The click comes from the event loop a moment later, so that the reader's call returns
        // before a handler opens a modal window.
        if (button()->isEnabled() && button()->isVisible())
            button()->animateClick();
    }

private:
    ButtonWidget* button() const { return static_cast<ButtonWidget*>(widget()); }
};

// A combo box: its list, and the field of an editable one, are its children; it is named by its
// label, whatever text it holds, and its text is its value. Its list does not open while it is
// disabled.
class ComboInterface final : public QAccessibleWidget {
public:
    explicit ComboInterface(ComboWidget* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox)
    {
    }

    int childCount() const override { return combo()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->lineEdit())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == combo()->view())
            return 0;
        if (combo()->lineEdit() && child->object() == combo()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QLineEdit* edit = combo()->lineEdit();
        if (edit && edit->rect().contains(edit->mapFromGlobal(QPoint(x, y))))
            return child(1);
        return nullptr;
    }
    // The field of an editable combo box holds the keyboard focus for it.
    QAccessibleInterface* focusChild() const override
    {
        return combo()->lineEdit() ? child(1) : QAccessibleWidget::focusChild();
    }

    QString text(QAccessible::Text type) const override
    {
        switch (type) {
        case QAccessible::Name: {
            QString name = name_from_label(*combo());
            return name.isEmpty() ? QAccessibleWidget::text(type) : name;
        }
        case QAccessible::Value:
            return combo()->lineEdit() ? combo()->lineEdit()->text() : combo()->currentText();
        case QAccessible::Description:
            // What a reader says after the name: the list's own entry, read on focus and when
            // it changes, as the chosen entry of a list is read.
            return combo()->lineEdit() ? QString() : combo()->currentText();
        default:
            return QAccessibleWidget::text(type);
        }
    }
    // The text changes by the field or the list, which are the player's routes.
    void setText(QAccessible::Text, const QString&) override {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = combo()->view()->isVisible();
        state.editable = combo()->isEditable();
        return state;
    }

    Relations relations(QAccessible::Relation match) const override
    {
        return label_relation(*combo(), QAccessibleWidget::relations(match));
    }

    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << showMenuAction() << pressAction();
    }
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (!combo()->isEnabled())
            return;
        if (combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
    }

private:
    ComboWidget* combo() const { return static_cast<ComboWidget*>(widget()); }
};

// A digit bar reads as its value from 0 to its maximum; it is named by its place label, or else,
// as every control in a frame, by the frame's caption.
class BarInterface final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit BarInterface(BarWidget* bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        QString name = type == QAccessible::Name ? name_from_label(*bar()) : QString();
        return name.isEmpty() ? QAccessibleWidget::text(type) : name;
    }
    void setText(QAccessible::Text, const QString&) override {}
    Relations relations(QAccessible::Relation match) const override
    {
        return label_relation(*bar(), QAccessibleWidget::relations(match));
    }

    QVariant currentValue() const override { return bar()->value(); }
    void setCurrentValue(const QVariant&) override {} // shows a count; a reader cannot set it
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    BarWidget* bar() const { return static_cast<BarWidget*>(widget()); }
};

// A gauge shape reads as a progress bar: its length out of the gauge's, named by its frame.
class GaugeInterface final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit GaugeInterface(ShapeWidget* shape)
        : QAccessibleWidget(shape, QAccessible::ProgressBar)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    void setText(QAccessible::Text, const QString&) override {}

    QVariant currentValue() const override { return gauge().value; }
    void setCurrentValue(const QVariant&) override {} // the gauge's timer moves it, not a reader
    QVariant maximumValue() const override { return gauge().length; }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return 1.0; }

private:
    ShapeWidget::Gauge gauge() const
    {
        return static_cast<ShapeWidget*>(widget())->gauge().value_or(ShapeWidget::Gauge {});
    }
};

// A picture or a plain shape: there to be seen, with nothing to read or change.
class GraphicInterface final : public QAccessibleWidget {
public:
    GraphicInterface(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }
    void setText(QAccessible::Text, const QString&) override {}
};

// One tab of the tab row: it has no widget of its own and lives as long as its tab list.
class PageTabInterface final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PageTabInterface(TabWidget* tabs, int index)
        : m_tabs(tabs)
        , m_index(index)
    {
    }

    bool isValid() const override { return m_tabs && m_index < m_tabs->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return m_tabs ? m_tabs->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return m_tabs ? QAccessible::queryAccessibleInterface(m_tabs.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text type) const override
    {
        if (!isValid() || type != QAccessible::Name)
            return {};
        return m_tabs->captions().value(m_index);
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        QRect tab = m_tabs->tab_rect(m_index);
        return { m_tabs->mapToGlobal(tab.topLeft()), tab.size() };
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invisible = true;
            return state;
        }
        bool front = m_index == m_tabs->current();
        state.selectable = true;
        state.selected = front;
        state.focusable = m_tabs->focusPolicy() != Qt::NoFocus;
        state.focused = front && m_tabs->hasFocus();
        state.disabled = !m_tabs->isEnabled();
        state.invisible = !m_tabs->isVisible();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return { pressAction() }; }
    // Pressing a tab is clicking it: the tab control decides whether it may change pages.
    void doAction(const QString& action) override
    {
        if (action == pressAction() && isValid() && m_tabs->isEnabled() && m_index != m_tabs->current()
            && m_tabs->on_choose)
            m_tabs->on_choose(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<TabWidget> m_tabs;
    int m_index;
};

// The tab row: its page tabs come first among its children, then the controls of the pages,
// which are the tab control's child widgets.
class TabListInterface final : public ContainerInterface {
public:
    explicit TabListInterface(TabWidget* tabs)
        : ContainerInterface(tabs, QAccessible::PageTabList)
    {
    }

    ~TabListInterface() override
    {
        for (QAccessible::Id id : m_tab_ids)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return tabs()->count() + ContainerInterface::childCount(); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0)
            return nullptr;
        if (index < tabs()->count())
            return tab(index);
        return ContainerInterface::child(index - tabs()->count());
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < static_cast<int>(m_tab_ids.size()) && i < tabs()->count(); ++i) {
            if (QAccessible::accessibleInterface(m_tab_ids[static_cast<std::size_t>(i)]) == child)
                return i;
        }
        int index = ContainerInterface::indexOfChild(child);
        return index < 0 ? -1 : index + tabs()->count();
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        QPoint at = tabs()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < tabs()->count(); ++i) {
            if (tabs()->tab_rect(i).contains(at))
                return tab(i);
        }
        return ContainerInterface::childAt(x, y);
    }

    // While the tab row has the keyboard focus, the tab in front holds it.
    QAccessibleInterface* focusChild() const override
    {
        if (tabs()->hasFocus() && tabs()->current() >= 0 && tabs()->current() < tabs()->count())
            return tab(tabs()->current());
        return ContainerInterface::focusChild();
    }

private:
    TabWidget* tabs() const { return static_cast<TabWidget*>(widget()); }

    QAccessibleInterface* tab(int index) const
    {
        while (static_cast<int>(m_tab_ids.size()) <= index) {
            auto* created = new PageTabInterface(tabs(), static_cast<int>(m_tab_ids.size()));
            m_tab_ids.push_back(QAccessible::registerAccessibleInterface(created));
        }
        return QAccessible::accessibleInterface(m_tab_ids[static_cast<std::size_t>(index)]);
    }

    mutable std::vector<QAccessible::Id> m_tab_ids;
};

// A small window is described by the texts of its labels that name nothing, in their order. A
// reader reads a dialog's labels of three words or more itself when it opens, and its
// description after them; a Japanese sentence has no blanks between its words and is read only
// in the description, and a label the reader reads itself is left out of it.
bool read_as_words(const QString& text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size() >= 3;
}

class DialogInterface final : public ContainerInterface {
public:
    explicit DialogInterface(FormWindow* window)
        : ContainerInterface(window, QAccessible::Dialog)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        if (type != QAccessible::Description)
            return ContainerInterface::text(type);
        QStringList texts;
        // The widgets have no meta-object of their own: findChildren would take every widget
        // for a label.
        for (QWidget* child : widget()->findChildren<QWidget*>()) {
            auto* label = dynamic_cast<LabelWidget*>(child);
            if (!label || !label->labelled().isEmpty() || !label->isVisibleTo(widget()) || label->text().isEmpty())
                continue;
            QString text = QString(label->text()).replace(QChar::LineSeparator, QLatin1Char(' '));
            if (!read_as_words(text))
                texts << text;
        }
        return texts.join(QLatin1Char(' '));
    }
};

QAccessibleInterface* interface_for(const QString&, QObject* object)
{
    if (auto* window = dynamic_cast<FormWindow*>(object)) {
        bool dialog = window->windowType() == Qt::Dialog || window->windowType() == Qt::Tool;
        if (dialog)
            return new DialogInterface(window);
        return new ContainerInterface(window, QAccessible::Window);
    }
    if (auto* frame = dynamic_cast<FrameWidget*>(object))
        return new FrameInterface(frame);
    if (auto* label = dynamic_cast<LabelWidget*>(object))
        return new LabelInterface(label);
    if (auto* button = dynamic_cast<ButtonWidget*>(object))
        return new ButtonInterface(button);
    if (auto* combo = dynamic_cast<ComboWidget*>(object))
        return new ComboInterface(combo);
    if (auto* tabs = dynamic_cast<TabWidget*>(object))
        return new TabListInterface(tabs);
    if (auto* bar = dynamic_cast<BarWidget*>(object))
        return new BarInterface(bar);
    if (auto* shape = dynamic_cast<ShapeWidget*>(object); shape && shape->gauge())
        return new GaugeInterface(shape);
    if (auto* line = dynamic_cast<LineWidget*>(object))
        return new GraphicInterface(line, QAccessible::Separator); // not among its parent's children
    if (dynamic_cast<ShapeWidget*>(object) || dynamic_cast<ImageWidget*>(object))
        return new GraphicInterface(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

namespace {

// What a reader is told when a widget of ours takes the keyboard focus, around Qt's own focus
// event. A reader keeps the descriptions it has read, and Qt 6.4 tells it only that one changed:
// a described widget makes it read the description anew before the focus event. The tab row
// holds the focus for the tab in front, which is announced after the row.
class FocusAnnouncer final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn || !QAccessible::isActive())
            return false;
        auto* button = dynamic_cast<ButtonWidget*>(object);
        if ((button && !button->describing_labels().isEmpty()) || dynamic_cast<ComboWidget*>(object)) {
            QAccessibleEvent described(object, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&described);
        }
        if (auto* tabs = dynamic_cast<TabWidget*>(object)) {
            QMetaObject::invokeMethod(
                tabs,
                [tabs] {
                    if (!tabs->hasFocus() || tabs->current() < 0 || tabs->current() >= tabs->count())
                        return;
                    QAccessibleEvent focused(tabs, QAccessible::Focus);
                    focused.setChild(tabs->current());
                    QAccessible::updateAccessibility(&focused);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void install_accessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&interface_for);
        if (QCoreApplication* application = QCoreApplication::instance())
            application->installEventFilter(new FocusAnnouncer(application));
        return true;
    }();
    (void)installed;
}

} // namespace tappaloo::platform::qt
