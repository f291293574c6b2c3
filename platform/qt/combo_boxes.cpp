#include "platform/qt/combo_boxes.h"

#include "platform/qt/accessibility.h"
#include "platform/qt/form_window.h"
#include "platform/qt/qstring.h"
#include <QAbstractItemView>
#include <QAccessible>
#include <QEvent>
#include <QLineEdit>

#include <algorithm>

namespace tappaloo::platform::qt {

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

void FormWindow::apply_text(Control& control)
{
    auto* combo = dynamic_cast<QComboBox*>(widget(control));
    if (!combo)
        return;
    auto& definition = static_cast<ComboBox&>(control);
    m_syncing = true;
    QStringList items;
    for (const auto& item : definition.items())
        items << to_qstring(item);
    if (m_combo_items.value(combo) != items || combo->count() != items.size()) {
        combo->clear();
        combo->addItems(items);
        m_combo_items.insert(combo, items);
    }
    QString text = to_qstring(definition.text());
    if (definition.style() == ComboStyle::Editable) {
        // Typing reaches the control first; writing the same text back would move the cursor.
        if (combo->currentText() != text) {
            combo->setCurrentIndex(definition.list_index());
            combo->setEditText(text);
        }
    } else if (combo->currentIndex() != definition.list_index()) {
        combo->setCurrentIndex(definition.list_index());
    }
    m_syncing = false;
}

} // namespace tappaloo::platform::qt
