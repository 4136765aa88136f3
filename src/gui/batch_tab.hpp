#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ketrova {

class TwipLayout;
class WrapCheckBox;

// The "Batch" tab: the batch switch and the destination folder controls,
// in their design states (the frame disabled until batch mode is on).
class BatchTab : public QWidget {
  public:
    explicit BatchTab(TwipLayout& layout);

    WrapCheckBox* chkBatch;
    QGroupBox* frmBatch;
    QLineEdit* txtDstBatchDir;
    QPushButton* cmdBrowseBatchDir;
    WrapCheckBox* chkRecursive;    // --recursive
    WrapCheckBox* chkStopOnError;  // --stop-on-error
    QLabel* lblBatchNote;
    // After a batch: its summary, and the files that failed with their
    // reasons, in place of the note while there are any.
    QLabel* lblBatchStatus;
    QListWidget* lstBatchFailures;
};

inline constexpr const char* kBatchDirPlaceholder = "Browse for destination directory";

}  // namespace ketrova
