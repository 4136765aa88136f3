#pragma once

#include <QPoint>

class QStatusBar;
class QTabBar;
class QWidget;

namespace ketrova {

class TwipLayout;

// Places every control at the smallest scale at which its text fits and
// the tab row ends left of the version label and above the first row of
// controls; answers that scale.
double ArrangeAtFittingScale(const TwipLayout& layout, const QTabBar& tabRow);

// The window, its tabbed dialog and its status line (under the dialog)
// sized for the tab shown, at `scale`. The Preview tab needs room for a
// drawing and a table: the window grows while it is open.
void SizeForTab(QWidget& window, QWidget& tabs, QStatusBar& status, double scale, bool preview);

// Where the window opens on the screen.
QPoint WindowPosition();

}  // namespace ketrova
