#include "platform/qt/accessibility.h"

#include "platform/qt/form_window.h"
#include "platform/qt/widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <vector>

namespace tappaloo::platform::qt {

namespace {

// A label reads as its text; a line break in it reads as one.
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
        if (!widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        QString shown = static_cast<LabelWidget*>(widget())->text();
        return shown.replace(QChar::LineSeparator, QLatin1Char('\n'));
    }
};

// A bar reads as its value from 0 to its maximum; it is named, as every control in a frame, by
// the frame's caption.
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

    QVariant currentValue() const override { return bar()->value(); }
    void setCurrentValue(const QVariant&) override {} // shows a count; a reader cannot set it
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    BarWidget* bar() const { return static_cast<BarWidget*>(widget()); }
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
class TabListInterface final : public QAccessibleWidget {
public:
    explicit TabListInterface(TabWidget* tabs)
        : QAccessibleWidget(tabs, QAccessible::PageTabList)
    {
    }

    ~TabListInterface() override
    {
        for (QAccessible::Id id : m_tab_ids)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return tabs()->count() + QAccessibleWidget::childCount(); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0)
            return nullptr;
        if (index < tabs()->count())
            return tab(index);
        return QAccessibleWidget::child(index - tabs()->count());
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < static_cast<int>(m_tab_ids.size()) && i < tabs()->count(); ++i) {
            if (QAccessible::accessibleInterface(m_tab_ids[static_cast<std::size_t>(i)]) == child)
                return i;
        }
        int index = QAccessibleWidget::indexOfChild(child);
        return index < 0 ? -1 : index + tabs()->count();
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        QPoint at = tabs()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < tabs()->count(); ++i) {
            if (tabs()->tab_rect(i).contains(at))
                return tab(i);
        }
        return QAccessibleWidget::childAt(x, y);
    }

    // While the tab row has the keyboard focus, the tab in front holds it.
    QAccessibleInterface* focusChild() const override
    {
        if (tabs()->hasFocus() && tabs()->current() >= 0 && tabs()->current() < tabs()->count())
            return tab(tabs()->current());
        return QAccessibleWidget::focusChild();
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

QAccessibleInterface* interface_for(const QString&, QObject* object)
{
    if (auto* window = dynamic_cast<FormWindow*>(object)) {
        bool dialog = window->windowType() == Qt::Dialog || window->windowType() == Qt::Tool;
        return new QAccessibleWidget(window, dialog ? QAccessible::Dialog : QAccessible::Window);
    }
    if (auto* label = dynamic_cast<LabelWidget*>(object))
        return new LabelInterface(label);
    if (auto* tabs = dynamic_cast<TabWidget*>(object))
        return new TabListInterface(tabs);
    if (auto* bar = dynamic_cast<BarWidget*>(object))
        return new BarInterface(bar);
    if (dynamic_cast<ShapeWidget*>(object) || dynamic_cast<LineWidget*>(object)
        || dynamic_cast<ImageWidget*>(object))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

void install_accessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&interface_for);
        return true;
    }();
    (void)installed;
}

} // namespace tappaloo::platform::qt
