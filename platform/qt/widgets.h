#pragma once

// The widgets that the renderer draws controls with, where Qt's own do not fit: a button with
// the game's keys, the tab control, labels laid out like the old toolkit's, and the windowless
// shapes, lines and images. None of them knows a control; the renderer feeds them.

#include <QColor>
#include <QGroupBox>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace tappaloo::platform::qt {

// Enter and Return press the button on every key press, auto-repeat included; Space presses it
// on release, as QPushButton does. Never a default button. A mouse press or release only marks
// the button for the next paint, where Qt's button paints and flushes the window at once for
// each: a click and all that its handler changes are painted in one pass. The press of a
// double click is a press like any other, so fast clicks all count.
// Whether the widget's style is the classic one, whose buttons and progress bars paint every
// pixel of their place: Qt then paints nothing behind them, where it otherwise repaints every
// parent under the change first.
bool style_paints_controls_opaque(const QWidget& widget);

// The pictures that the style last drew for a button, by everything they depend on: drawing a
// classic bevel and caption costs many times more than copying the picture.
class PaintCache {
public:
    struct Key {
        QStyle::State state;
        QStyleOptionButton::ButtonFeatures features;
        QSize size;
        qint64 palette = 0;
        qreal scale = 1;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        const QStyle* style = nullptr;
        QFont font;
        QString text;
        bool operator==(const Key&) const = default;
    };

    // The picture for key; drawn by draw when it is not kept, over the background colour when
    // the style paints every pixel (the picture then has no alpha to blend and is copied as it
    // is), otherwise over transparency.
    const QPixmap& get(const Key& key, std::optional<QColor> background, const std::function<void(QPainter&)>& draw);

private:
    struct Entry {
        std::optional<Key> key;
        QPixmap picture;
    };
    std::array<Entry, 4> m_entries; // pressed and not, with and without the focus
    int m_next = 0;
};

class ButtonWidget final : public QPushButton {
public:
    explicit ButtonWidget(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_pressed = false; // by the left button, inside the button
    PaintCache m_pictures;
};

// A captioned frame. A change inside it (a bar, a label) repaints the frame behind, and its
// caption is drawn only when the region to paint reaches it.
class FrameWidget final : public QGroupBox {
public:
    explicit FrameWidget(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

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

// A label: optional single-line border, alignment, an opaque or transparent background, its own
// colour and font. The text wraps between words (Japanese text between characters), lines
// stacked at the em-box pitch of the font, from the top. No text is clipped: where the text
// does not fit the lines that the label's place holds, the widget grows past its place until
// it does (to the right, to both sides when centred, to the left when right-aligned).
class LabelWidget final : public QWidget {
public:
    explicit LabelWidget(QWidget* parent);

    // The place of the label in its parent, from its control.
    void set_place(QRect place);
    QRect place() const { return m_place; }
    void set_text(QString text);
    const QString& text() const { return m_text; }
    void set_alignment(Qt::Alignment alignment);
    void set_border(bool border);
    void set_transparent(bool transparent);
    void set_colour(std::optional<QColor> colour);

    // The box the lines go into, and the size the laid-out lines take: the text is whole
    // when the extent fits the box.
    QRect text_box() const;
    QSize text_extent() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Fits the widget to its text, or, while it is hidden, once it is shown (or asked for its
    // text's box): a window sets a label's place, text, font and border one by one before it is
    // shown, and a page not in front may never be.
    void fit();
    void fit_now();
    void fit_if_pending() const;
    // The text laid out into lines of the given width, kept until the text, font, alignment or
    // width changes: laying text out costs more than drawing it.
    const QTextLayout& laid_out(int width) const;

    QRect m_place;
    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_border = false;
    bool m_transparent = false;
    std::optional<QColor> m_colour;
    mutable std::unique_ptr<QTextLayout> m_layout;
    mutable int m_layout_width = -1;
    bool m_fit_pending = false;
};

// A progress bar from 0 to its maximum, drawn as the classic style draws one: a one-pixel
// sunken border, and inside it, two pixels in, as many whole chunks of the highlight as the
// value reaches (the whole width at the maximum). The style draws the same pixels through many
// line and clip operations, and QProgressBar paints and flushes the window at once for every new
// value; a click changes a bar, so this one fills a few rectangles, and only where the chunks
// changed, in the next paint with the rest of what the click changed.
class BarWidget final : public QWidget {
public:
    explicit BarWidget(QWidget* parent);

    // A new range and value; the value is kept within the range.
    void show_value(int maximum, int value);
    int maximum() const { return m_maximum; }
    int value() const { return m_value; }

    // The chunk area, and how many of its pixels from the left the value fills.
    QRect chunk_area() const;
    int filled_width() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_maximum = 100;
    int m_value = 0;
};

// A filled rectangle without a border.
class ShapeWidget final : public QWidget {
public:
    ShapeWidget(QWidget* parent, QColor fill);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
};

// A one-pixel line from the widget's top-left to its bottom-right corner (straight across
// when the widget is one pixel high or wide).
class LineWidget final : public QWidget {
public:
    LineWidget(QWidget* parent, QColor colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
};

class ImageWidget final : public QWidget {
public:
    ImageWidget(QWidget* parent, QPixmap picture);
    const QPixmap& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace tappaloo::platform::qt
