#pragma once

#include <QImage>
#include <QWidget>

#include "app/source_info.hpp"

namespace ketrova {

// Draws what a source holds: its control points over the image when the
// image is given, else on a grid of map coordinates, and scene footprints
// on a graticule of longitude and latitude.
class PreviewCanvas : public QWidget {
  public:
    explicit PreviewCanvas(QWidget* parent);

    // `image` may be a reduced copy of an image of `fullSize` pixels, the
    // size the points' columns and rows count in.
    void Show(const SourceInfo& info, const QImage& image, QSize fullSize);
    void Clear(const QString& note);

    // What the canvas draws now, for the window's tests.
    enum class Drawing { Nothing, PointsOnImage, PointsOnGrid, Footprints };
    Drawing Shows() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void PaintPointsOnImage(class QPainter& painter) const;
    void PaintOnGrid(class QPainter& painter) const;

    SourceInfo info_;
    QImage image_;
    QSize fullSize_;
    QString note_;
};

}  // namespace ketrova
