#include "gui/file_drops.hpp"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QWidget>

namespace ketrova {

FileDrops::FileDrops(Handlers handlers, QObject* parent)
    : QObject(parent), handlers_(std::move(handlers)) {}

void FileDrops::Watch(QWidget* widget) {
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

bool FileDrops::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->mimeData()->hasUrls()) {
            drag->acceptProposedAction();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::Drop) {
        return false;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    const QList<QUrl> urls = drop->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) {
        return true;
    }
    const QFileInfo dropped(urls.first().toLocalFile());
    bool taken = false;
    if (dropped.isDir()) {
        taken = handlers_.folder(dropped.absoluteFilePath(), qobject_cast<QWidget*>(watched));
    } else if (dropped.isFile()) {
        taken = handlers_.file(dropped.absoluteFilePath());
    } else {
        handlers_.refused(dropped.filePath());
    }
    if (taken) {
        drop->acceptProposedAction();
    }
    return true;
}

}  // namespace ketrova
