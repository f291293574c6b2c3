#pragma once

// The widgets that the renderer draws controls with, where Qt's own do not fit: a button with
// the game's keys, the tab control, labels laid out like the old toolkit's, and the windowless
// shapes, lines and images. None of them knows a control; the renderer feeds them.

#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tappaloo::platform::qt {

class LabelWidget;

// What names a widget that shows no text of its own for a screen reader: the label beside it,
// and a place that tells apart the widgets that share one label. The label knows them too.
class NamedByLabel {
public:
    LabelWidget* naming_label() const { return m_label; }
    const QString& label_place() const { return m_place; }
    void set_naming_label(QWidget& self, LabelWidget& label, QString place);

protected:
    ~NamedByLabel() = default;

private:
    QPointer<LabelWidget> m_label;
    QString m_place;
};

// Enter and Return press the button on every key press, auto-repeat included; Space presses it
// on release, as QPushButton does, and a held Space presses it once: the X server's auto-repeat
// sends a release and a press with the same timestamp, and under load Qt can see the release a
// turn of the event loop before its press and take it for a real one, so a Space release waits
// a moment for its press before it counts. Never a default button. A mouse press or release only marks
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

    // How long a Space release waits for an auto-repeated press with its timestamp; far longer
    // than the two take to arrive under load, far shorter than a player notices.
    static constexpr int release_wait_ms = 50;
    // Whether a Space release is waiting for that press now.
    bool release_waiting() const { return m_waiting_release.has_value(); }
    // Ends the wait at once, before anything else can change the button: the release was a real
    // one and the press ends in a click. Nothing happens when no release waits.
    void settle_release();
    // Told whenever a waiting release has been settled, clicked or swallowed, just before the
    // click; what was held back for it may go on.
    std::function<void()> on_release_settled;

    // The labels whose texts describe the button for a screen reader (a count beside it).
    QList<LabelWidget*> describing_labels() const;
    void set_describing_labels(const QList<LabelWidget*>& labels);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_pressed = false;                         // by the left button, inside the button
    std::optional<std::uint64_t> m_waiting_release; // the timestamp of a Space release
    QTimer m_release_timer;
    PaintCache m_pictures;
    QList<QPointer<LabelWidget>> m_describing;
};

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
// it does (to the right, to both sides when centred, to the left when right-aligned), within
// its room as long as closing up its letters a little lets the text fit there.
class LabelWidget final : public QWidget {
public:
    explicit LabelWidget(QWidget* parent);

    // The place of the label in its parent, from its control.
    void set_place(QRect place);
    QRect place() const { return m_place; }
    // How far across its parent the label may reach, none when null: it draws nothing outside,
    // unless its text needs more. Only the left and right edges count.
    void set_room(QRect room);
    // The parts of the parent, if any, where windowed controls lie over the label's place.
    void set_covered(QRegion covered);
    void set_text(QString text);
    const QString& text() const { return m_text; }
    void set_alignment(Qt::Alignment alignment);
    void set_border(bool border);
    void set_transparent(bool transparent);
    void set_colour(std::optional<QColor> colour);
    // The widgets this label names for a screen reader.
    QList<QWidget*> labelled() const;
    void add_labelled(QWidget& widget);
    // The widgets whose description this label's text is part of; they are told when it changes.
    void add_described(QWidget& widget);

    // The box the lines go into, and the size the laid-out lines take: the text is whole
    // when the extent fits the box.
    QRect text_box() const;
    QSize text_extent() const;
    // The label's font with the letter spacing that fits its text into its room.
    QFont text_font() const;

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
    QRect m_room;
    QRegion m_covered;
    qreal m_spacing = 0;
    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_border = false;
    bool m_transparent = false;
    std::optional<QColor> m_colour;
    mutable std::unique_ptr<QTextLayout> m_layout;
    mutable int m_layout_width = -1;
    QList<QPointer<QWidget>> m_labelled;
    QList<QPointer<QWidget>> m_described;
    bool m_fit_pending = false;
};

// A progress bar from 0 to its maximum, drawn as the classic style draws one: a one-pixel
// sunken border, and inside it, two pixels in, as many whole chunks of the highlight as the
// value reaches (the whole width at the maximum). The style draws the same pixels through many
// line and clip operations, and QProgressBar paints and flushes the window at once for every new
// value; a click changes a bar, so this one fills a few rectangles, and only where the chunks
// changed, in the next paint with the rest of what the click changed.
class BarWidget final : public QWidget, public NamedByLabel {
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

// A filled rectangle without a border. One that is a gauge reads as progress: its length out of
// the gauge's, in the units of its control.
class ShapeWidget final : public QWidget {
public:
    ShapeWidget(QWidget* parent, QColor fill);

    struct Gauge {
        double value = 0;
        double length = 0;
        bool operator==(const Gauge&) const = default;
    };
    const std::optional<Gauge>& gauge() const { return m_gauge; }
    void set_gauge(std::optional<Gauge> gauge);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    std::optional<Gauge> m_gauge;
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
