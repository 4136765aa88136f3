#include "gui/window_size.hpp"

#include <QRect>
#include <QSize>
#include <QStatusBar>
#include <QTabBar>
#include <QWidget>

#include "gui/twip_layout.hpp"

namespace ketrova {

namespace {

// Window and tabbed dialog, in twips.
constexpr TwipPlace kWindowArea = {0, 0, 4095, 2175};
constexpr TwipPlace kTabbedDialogPlace = {0, 0, 4092, 2172};
constexpr int kWindowLeft = 3060;
constexpr int kWindowTop = 3330;
constexpr int kVersionLabelLeft = 2520;
constexpr int kFirstControlTop = 360;
constexpr QSize kPreviewSize = {760, 440};

}  // namespace

double ArrangeAtFittingScale(const TwipLayout& layout, const QTabBar& tabRow) {
    double fitting = layout.FittingScale([&tabRow](double scale) {
        QSize row = tabRow.sizeHint();
        return row.width() <= ScaledTwips(kVersionLabelLeft, scale) &&
               row.height() <= ScaledTwips(kFirstControlTop, scale);
    });
    layout.Apply(fitting);
    return fitting;
}

void SizeForTab(QWidget& window, QWidget& tabs, QStatusBar& status, double scale, bool preview) {
    QSize dialog = ScaledRect(kTabbedDialogPlace, scale).size();
    QSize area = ScaledRect(kWindowArea, scale).size();
    if (preview) {
        dialog = dialog.expandedTo(kPreviewSize);
        area = area.expandedTo(kPreviewSize);
    }
    const int statusHeight = status.sizeHint().height();
    tabs.setGeometry(QRect(QPoint(0, 0), dialog));
    status.setGeometry(0, area.height(), area.width(), statusHeight);
    window.setFixedSize(area.width(), area.height() + statusHeight);
}

QPoint WindowPosition() {
    return {ScaledTwips(kWindowLeft, 1.0), ScaledTwips(kWindowTop, 1.0)};
}

}  // namespace ketrova
