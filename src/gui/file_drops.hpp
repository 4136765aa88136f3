#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace ketrova {

// Files and folders dropped on the widgets it watches (a file manager's
// local URLs; the first one counts). Each handler answers whether it took
// what was dropped.
class FileDrops : public QObject {
  public:
    struct Handlers {
        std::function<bool(const QString& file)> file;
        std::function<bool(const QString& folder, QWidget* on)> folder;
        // Neither a file nor a folder: a name that is not there.
        std::function<void(const QString& path)> refused;
    };

    FileDrops(Handlers handlers, QObject* parent);
    void Watch(QWidget* widget);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Handlers handlers_;
};

}  // namespace ketrova
