#pragma once

// The tab control's widget.

#include <QStringList>
#include <QWidget>

#include <functional>

namespace tappaloo::platform::qt {

// Tabs of equal width in one row along the top edge and the page's frame below them. The
// pages' controls are the widget's children, placed from its top-left corner.
class TabWidget final : public QWidget {
public:
    explicit TabWidget(QWidget* parent);

    void set_tabs(QStringList captions, int current);
    void set_row_height(int pixels);
    int row_height() const { return m_row_height; }
    int count() const { return static_cast<int>(m_captions.size()); }
    int current() const { return m_current; }
    const QStringList& captions() const { return m_captions; }
    QRect tab_rect(int index) const;
    // Where a tab's caption is drawn inside its tab.
    QRect caption_rect(int index) const;

    // The player picked a tab, by mouse or arrow key.
    std::function<void(int index)> on_choose;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QStringList m_captions;
    int m_current = 0;
    int m_row_height = 20;
};

} // namespace tappaloo::platform::qt
