#pragma once

// The combo box's widget.

#include "platform/qt/labels.h"

#include <QComboBox>

namespace tappaloo::platform::qt {

// A combo box whose list does not open while it is disabled, by any route (a screen reader's
// press opens it otherwise). An editable one's field holds at most max_length characters, and
// its undo history stays within a few times that: Qt's line edit keeps one entry for every
// character typed, pasted or removed and never lets go of them. The history goes when the field
// is disabled, so nothing from before a measurement comes back with Ctrl+Z after it.
class ComboWidget final : public QComboBox, public NamedByLabel {
public:
    explicit ComboWidget(QWidget* parent);

    // 0 for Qt's own bound. Call after setEditable(true).
    void set_max_length(int characters);
    // Characters added or removed since the undo history was last let go.
    int edited_since_forgetting() const { return m_edited; }

    void showPopup() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void count_edit(const QString& text);
    void forget_history();

    int m_length = 0; // the field's length before the edit being counted
    int m_edited = 0;
    int m_edit_bound = 0;
    bool m_counting = false; // the field's edits are counted
};

} // namespace tappaloo::platform::qt
