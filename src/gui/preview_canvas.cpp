#include "gui/preview_canvas.hpp"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "gui/qt_text.hpp"

namespace ketrova {

namespace {

constexpr int kMargin = 6;
constexpr int kAxisRoom = 14;  // left of and below the grid, for its numbers

// A step of 1, 2 or 5 times a power of ten giving about `lines` grid lines.
double GridStep(double span, int lines) {
    if (!(span > 0) || !std::isfinite(span)) {
        return 1;
    }
    double raw = span / lines;
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= raw) {
            return factor * power;
        }
    }
    return 10 * power;
}

struct Extent {
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double bottom = std::numeric_limits<double>::infinity();
    double top = -std::numeric_limits<double>::infinity();

    void Take(double x, double y) {
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    // A little room round the outline, and some size for a single point.
    void Widen() {
        double pad = std::max({(right - left) * 0.08, (top - bottom) * 0.08, 1e-6});
        left -= pad;
        right += pad;
        bottom -= pad;
        top += pad;
    }
};

// Map or geographic units to the widget, one scale for both axes so that
// the outline keeps its shape.
class GroundToScreen {
  public:
    // `xShrink` narrows the X axis: a degree of longitude is cos(latitude)
    // of a degree of latitude, so outlines keep their shape on the ground.
    GroundToScreen(const Extent& extent, const QRectF& area, double xShrink)
        : extent_(extent), area_(area), xShrink_(xShrink) {
        scale_ = std::min(area.width() / ((extent.right - extent.left) * xShrink),
                          area.height() / (extent.top - extent.bottom));
        offsetX_ =
            area.left() + (area.width() - scale_ * xShrink * (extent.right - extent.left)) / 2;
        offsetY_ = area.top() + (area.height() - scale_ * (extent.top - extent.bottom)) / 2;
    }
    QPointF operator()(double x, double y) const {
        return {offsetX_ + (x - extent_.left) * scale_ * xShrink_,
                offsetY_ + (extent_.top - y) * scale_};
    }
    double Scale() const { return scale_; }

  private:
    Extent extent_;
    QRectF area_;
    double xShrink_ = 1;
    double scale_ = 1;
    double offsetX_ = 0;
    double offsetY_ = 0;
};

void PaintCross(QPainter& painter, QPointF at, const QString& label) {
    painter.setPen(QPen(Qt::red, 1.5));
    painter.drawLine(at + QPointF(-4, 0), at + QPointF(4, 0));
    painter.drawLine(at + QPointF(0, -4), at + QPointF(0, 4));
    painter.setPen(Qt::darkRed);
    painter.drawText(at + QPointF(5, -3), label);
}

QString GridNumber(double value, double step, bool degrees) {
    int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step)));
    QString text = QString::number(value, 'f', decimals);
    return degrees ? text + QChar(0x00B0) : text;
}

}  // namespace

PreviewCanvas::PreviewCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picPreview"));
    setMinimumSize(120, 90);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
}

void PreviewCanvas::Show(const SourceInfo& info, const QImage& image, QSize fullSize) {
    info_ = info;
    image_ = image;
    fullSize_ = fullSize;
    note_.clear();
    update();
}

void PreviewCanvas::Clear(const QString& note) {
    info_ = SourceInfo{};
    image_ = QImage();
    fullSize_ = QSize();
    note_ = note;
    update();
}

PreviewCanvas::Drawing PreviewCanvas::Shows() const {
    if (!info_.points.empty()) {
        return image_.isNull() ? Drawing::PointsOnGrid : Drawing::PointsOnImage;
    }
    return info_.footprints.empty() ? Drawing::Nothing : Drawing::Footprints;
}

void PreviewCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
    painter.setFont(small);
    switch (Shows()) {
        case Drawing::PointsOnImage:
            PaintPointsOnImage(painter);
            break;
        case Drawing::PointsOnGrid:
        case Drawing::Footprints:
            PaintOnGrid(painter);
            break;
        case Drawing::Nothing:
            painter.setPen(Qt::darkGray);
            painter.drawText(rect().adjusted(kMargin, kMargin, -kMargin, -kMargin),
                             Qt::AlignCenter | Qt::TextWordWrap,
                             note_.isEmpty() ? Tr("Nothing to draw") : note_);
            break;
    }
}

void PreviewCanvas::PaintPointsOnImage(QPainter& painter) const {
    // The image is kept small when read; its points are in its full size.
    QRectF area = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    QSizeF shown = QSizeF(image_.size()).scaled(area.size(), Qt::KeepAspectRatio);
    QRectF target(area.topLeft() + QPointF((area.width() - shown.width()) / 2,
                                           (area.height() - shown.height()) / 2),
                  shown);
    painter.drawImage(target, image_);
    const QSize full = fullSize_.isValid() ? fullSize_ : image_.size();
    const double sx = target.width() / std::max(1, full.width());
    const double sy = target.height() / std::max(1, full.height());
    for (const ControlPoint& point : info_.points) {
        PaintCross(painter, target.topLeft() + QPointF(point.column * sx, point.row * sy),
                   Text(point.label));
    }
}

void PreviewCanvas::PaintOnGrid(QPainter& painter) const {
    const bool points = !info_.points.empty();
    Extent extent;
    for (const ControlPoint& point : info_.points) {
        extent.Take(point.mapX, point.mapY);
    }
    if (!points) {
        for (const SourceInfoFootprint& footprint : info_.footprints) {
            for (const auto& corner : footprint.ring) {
                extent.Take(corner[0], corner[1]);
            }
        }
    }
    extent.Widen();
    QRectF area = rect().adjusted(kMargin + kAxisRoom, kMargin, -kMargin, -kMargin - kAxisRoom);
    const double middle = (extent.top + extent.bottom) / 2 * M_PI / 180;
    const double xShrink = points ? 1 : std::max(0.1, std::cos(middle));
    GroundToScreen toScreen(extent, area, xShrink);

    // The grid: map units for points, a graticule in degrees for footprints.
    const double step =
        GridStep(std::max(extent.right - extent.left, extent.top - extent.bottom), points ? 4 : 6);
    const bool degrees = !points;
    painter.setPen(QPen(QColor(200, 200, 200), 0.8));
    const QPointF low = toScreen(extent.left, extent.bottom);
    const QPointF high = toScreen(extent.right, extent.top);
    for (double x = std::ceil(extent.left / step) * step; x <= extent.right; x += step) {
        QPointF at = toScreen(x, extent.bottom);
        painter.setPen(QPen(QColor(200, 200, 200), 0.8));
        painter.drawLine(QPointF(at.x(), high.y()), QPointF(at.x(), low.y()));
        painter.setPen(Qt::darkGray);
        painter.drawText(QPointF(at.x() - 12, low.y() + kAxisRoom - 2),
                         GridNumber(x, step, degrees));
    }
    for (double y = std::ceil(extent.bottom / step) * step; y <= extent.top; y += step) {
        QPointF at = toScreen(extent.left, y);
        painter.setPen(QPen(QColor(200, 200, 200), 0.8));
        painter.drawLine(QPointF(low.x(), at.y()), QPointF(high.x(), at.y()));
        painter.setPen(Qt::darkGray);
        painter.save();
        painter.translate(low.x() - 3, at.y() + 12);
        painter.rotate(-90);
        painter.drawText(QPointF(0, 0), GridNumber(y, step, degrees));
        painter.restore();
    }

    if (points) {
        for (const ControlPoint& point : info_.points) {
            PaintCross(painter, toScreen(point.mapX, point.mapY), Text(point.label));
        }
        return;
    }
    for (const SourceInfoFootprint& footprint : info_.footprints) {
        QPolygonF outline;
        for (const auto& corner : footprint.ring) {
            outline << toScreen(corner[0], corner[1]);
        }
        painter.setPen(QPen(QColor(0, 90, 200), 1.5));
        painter.setBrush(QColor(0, 90, 200, 40));
        painter.drawPolygon(outline);
        painter.setPen(QColor(0, 50, 130));
        painter.drawText(outline.boundingRect(), Qt::AlignCenter | Qt::TextDontClip,
                         Text(footprint.label));
    }
}

}  // namespace ketrova
