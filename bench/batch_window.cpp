// The window's batch, timed as a user sees it: SOURCE and the folder
// DESTINATION chosen through the dialogs, batch mode on, Begin, and the
// seconds until the batch has ended and the window shows its summary.
// Runs offscreen over the window tests' fake services.
// Usage: batch_window SOURCE-FILE DESTINATION-FOLDER
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <cstdio>

#include "fakes.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: batch_window SOURCE-FILE DESTINATION-FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ketrova::test::Harness h;
    QString source = QString::fromLocal8Bit(argv[1]);
    QString destination = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    h.tempPath.path = QDir::tempPath().toStdString() + "/";
    h.window->ResetWindowState();
    h.ChooseSource(source);
    h.ChooseDestination(QDir(destination).filePath("x.tic"));
    h.window->show();
    h.window->findChild<QCheckBox*>("chkBatch")->setChecked(true);
    h.dialogs.Answer(destination);
    h.window->BrowseBatchDir();

    QElapsedTimer clock;
    clock.start();
    h.window->Begin();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!h.window->BatchRunning()) {
            application.quit();
        }
    });
    poll.start(1);
    application.exec();
    double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    QString status = h.window->findChild<QLabel*>("lblBatchStatus")->text();
    std::printf("%.3f %s\n", seconds, status.toLocal8Bit().constData());
    return h.messages.shown.isEmpty() ? 0 : 1;
}
