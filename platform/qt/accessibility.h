#pragma once

// What a screen reader is told of the widgets of our own: a form's window is a window (a dialog
// for the small windows) named by its caption; a label is static text named by its text; a
// button is named by its caption said as words, without the letter spacing it is drawn with; a
// frame is a group named by its title; a digit bar or a combo box is named by the label beside it
// (the label-for relation), or else by its frame, with its value or text as its value; a gauge
// shape is a progress bar whose value is its length; the tab control is a page tab list whose
// tabs are page tabs that can be pressed; images and other shapes are graphics; separator lines
// are not in the tree at all. A button may be described by labels beside it (a count), read when
// the player asks and not spoken at every change; a combo box is described by its chosen entry;
// a small window is described by the texts of its labels, read when it opens. Nothing that is disabled can be pressed, opened or changed through
// these interfaces.

#include <QString>

class QWidget;

namespace tappaloo::platform::qt {

// Installs the interfaces with Qt's accessibility; once is enough, more calls do nothing.
void install_accessibility();

// A caption as a reader says it: one drawn letter-spaced ("C L I C K !", "設 定 完 了 ！")
// loses the blanks between its letters; any other stays as it is.
QString spoken_caption(const QString& caption);
// A label's text as the name of what it labels: without the colon and blanks it ends with.
QString spoken_label(const QString& text);

// Tells a reader that the widget holding the keyboard focus has a new name (a toggle's caption)
// or a new chosen entry, so that it says the widget again as the focus. Does nothing for a
// widget without the focus.
void announce_focus_again(QWidget& widget);

} // namespace tappaloo::platform::qt
