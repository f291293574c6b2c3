#pragma once

// The label's widget, and the naming of a widget by the label beside it for a screen reader.

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QTextLayout>
#include <QWidget>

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

} // namespace tappaloo::platform::qt
