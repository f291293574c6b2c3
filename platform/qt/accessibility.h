#pragma once

// What a screen reader is told of the widgets of our own: a form's window is a window (a dialog
// for the small windows) named by its caption, a label is static text named by its text, the tab
// control a page tab list whose tabs are page tabs that can be pressed, and the shapes, lines and
// images are graphics. Qt's own widgets bring their interfaces with them: a button is named by
// its caption, a frame by its title, and a combo box or progress bar, which have no caption, by
// the frame they lie in, with their text or value as their value.

namespace tappaloo::platform::qt {

// Installs the interfaces with Qt's accessibility; once is enough, more calls do nothing.
void install_accessibility();

} // namespace tappaloo::platform::qt
