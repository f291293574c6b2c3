#pragma once

// What a screen reader is told of the widgets of our own: a form's window is a window (a dialog
// for the small windows) named by its caption; a label is static text named by its text; a
// button is named by its caption said as words, without the letter spacing it is drawn with; a
// frame is a group named by its title; a digit bar or a combo box is named by the label beside it
// (the label-for relation), or else by its frame, with its value or text as its value; a gauge
// shape is a progress bar whose value is its length; the tab control is a page tab list whose
// tabs are page tabs that can be pressed; images and other shapes are graphics; separator lines
// are not in the tree at all. Nothing that is disabled can be pressed, opened or changed through
// these interfaces.

#include <QString>

namespace tappaloo::platform::qt {

// Installs the interfaces with Qt's accessibility; once is enough, more calls do nothing.
void install_accessibility();

// A caption as a reader says it: one drawn letter-spaced ("C L I C K !", "設 定 完 了 ！")
// loses the blanks between its letters; any other stays as it is.
QString spoken_caption(const QString& caption);
// A label's text as the name of what it labels: without the colon and blanks it ends with.
QString spoken_label(const QString& text);

} // namespace tappaloo::platform::qt
