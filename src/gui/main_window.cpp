#include "gui/main_window.hpp"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QThread>
#include <exception>
#include <optional>

#include "app/batch_progress.hpp"
#include "app/convert_request.hpp"
#include "app/dispatch.hpp"
#include "app/install_layout.hpp"
#include "app/pair_table.hpp"
#include "app/reproject_tab.hpp"
#include "app/selection.hpp"
#include "app/source_crs.hpp"
#include "app/source_info.hpp"
#include "core/conversion_error.hpp"
#include "gui/batch_tab.hpp"
#include "gui/controls.hpp"
#include "gui/file_drops.hpp"
#include "gui/file_filter.hpp"
#include "gui/preview_tab.hpp"
#include "gui/qt_text.hpp"
#include "gui/reproject_tab.hpp"
#include "gui/run_status.hpp"
#include "gui/single_tab.hpp"
#include "gui/tabbed_dialog.hpp"
#include "gui/window_fonts.hpp"

namespace ketrova {

namespace {

const QString kSettingsApplication = QStringLiteral("Ketrova");
const QString kDirectoriesSection = QStringLiteral("Directories");
const QString kSourceDirKey = QStringLiteral("Source Dir");
const QString kLinksSection = QStringLiteral("Links");
const QString kHomePageKey = QStringLiteral("Home Page");

// Window and tabbed dialog, in twips.
constexpr TwipPlace kWindowArea = {0, 0, 4095, 2175};
constexpr TwipPlace kTabbedDialogPlace = {0, 0, 4092, 2172};
constexpr int kWindowLeft = 3060;
constexpr int kWindowTop = 3330;
// The tab row must end left of the version label and above the first
// row of controls.
constexpr int kVersionLabelLeft = 2520;
constexpr int kFirstControlTop = 360;
// The Preview tab needs room for a drawing and a table: the window grows
// while it is open.
constexpr QSize kPreviewSize = {760, 440};

QString ErrorText(const ConversionError& error) {
    QString text = Tr("File: ") + Text(error.File());
    if (error.Line() > 0) {
        text += QLatin1Char('\n') + Tr("Line: ") + QString::number(error.Line());
    }
    return text + QLatin1Char('\n') + Text(error.Description());
}

void ShowText(QLineEdit* box, const QString& text) {
    box->setText(text);
    box->setCursorPosition(0);
}

}  // namespace

// How a run ended, taken on whichever thread ran it, shown on the window's.
struct MainWindow::RunEnd {
    std::optional<DispatchResult> result;
    QString error;    // the message of what stopped the run, or empty
    QString stopped;  // the same on one line, for the status line
    bool batch = false;
    QDateTime writtenBefore;  // the destination's time before the run, if it was there
};

MainWindow::RunEnd MainWindow::Run(const ConversionOptions& options) {
    RunEnd end;
    end.batch = options.Batch;
    const QFileInfo before(Text(job_.DstPath));
    if (before.exists()) {
        end.writtenBefore = before.lastModified();
    }
    ConvertRequest request;
    request.options = options;
    // A pair that reprojects and finds no database connected takes the one
    // the Reproject tab would connect when its dialog is cancelled.
    request.geodbPath =
        Bytes(services_.settings.Read(kSettingsApplication, Text(kGeoDbSettingSection),
                                      Text(kGeoDbSettingKey), Text(DefaultGeoCalcDbPath())));
    ConvertOutcome outcome = RunChosenRequest(job_, std::move(request));
    if (outcome.error) {
        // The run stops; the window stays for the next one.
        end.error = ErrorText(*outcome.error);
        end.stopped = Text(outcome.error->what());
    } else if (!outcome.failure.empty()) {
        end.error = QString::fromLocal8Bit(outcome.failure.c_str());
        end.stopped = end.error;
    } else if (outcome.refusal == RequestRefusal::DatabaseFailed) {
        end.error = Tr(kGeoDbOpenFailed) + QLatin1Char('\n') + Text(outcome.reason);
        end.stopped = Tr(kGeoDbOpenFailed);
    }
    end.result = outcome.dispatch;
    return end;
}

MainWindow::MainWindow(const WindowServices& services)
    : services_(services), tabs_(new TabbedDialog(this)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(SansSerifFont());
    tabs_->setObjectName(QStringLiteral("SSTab"));
    tabs_->TabBar()->setFont(ArialFont());

    single_ = new SingleTab(layout_);
    batch_ = new BatchTab(layout_);
    reproject_ = new ReprojectTab(layout_);
    preview_ = new PreviewTab;
    tabs_->AddPage(single_, Tr("Single"));
    tabs_->AddPage(batch_, Tr("Batch"));
    tabs_->AddPage(reproject_, Tr("Reproject"));
    tabs_->AddPage(preview_, Tr("Preview"));
    status_ = new QStatusBar(this);
    status_->setObjectName(QStringLiteral("staStatus"));
    status_->setSizeGripEnabled(false);
    connect(tabs_->TabBar(), &QTabBar::currentChanged, this,
            [this](int index) { ShowTabSize(index); });
    // A file dropped on the window or a source field becomes the source,
    // as if chosen in the open dialog; a folder dropped on the batch folder
    // field, while batch mode is on, the batch folder.
    auto* drops = new FileDrops(
        {.file =
             [this](const QString& file) {
                 TakeSource({file, QFileInfo(file).fileName()});
                 return true;
             },
         .folder =
             [this](const QString& folder, QWidget* on) {
                 if (on != batch_->txtDstBatchDir || !batch_->frmBatch->isEnabled()) {
                     ShowStatus(Tr("Not a source file: %1").arg(folder));
                     return false;
                 }
                 TakeBatchDir(folder);
                 ShowStatus(Tr("Batch folder: %1").arg(folder));
                 return true;
             },
         .refused =
             [this](const QString& path) { ShowStatus(Tr("Not a source file: %1").arg(path)); }},
        this);
    for (QWidget* target : {static_cast<QWidget*>(this), static_cast<QWidget*>(single_->txtSrcFile),
                            static_cast<QWidget*>(batch_->txtDstBatchDir)}) {
        drops->Watch(target);
    }

    connect(single_->cmdSrcFile, &QPushButton::clicked, this, [this] { ChooseSource(); });
    connect(single_->cmdDstFile, &QPushButton::clicked, this, [this] { ChooseDestination(); });
    connect(single_->cmdBegin, &QPushButton::clicked, this, [this] { Begin(); });
    connect(single_->cmdCancel, &QPushButton::clicked, this, [this] { EndProgram(); });
    connect(single_->lblVersion, &ClickableLabel::clicked, this, [this] { OpenMakersPage(); });
    connect(batch_->chkBatch, &QCheckBox::toggled, this, [this](bool on) { SwitchBatch(on); });
    connect(batch_->cmdBrowseBatchDir, &QPushButton::clicked, this, [this] { BrowseBatchDir(); });
    connect(reproject_->chkReproject, &QCheckBox::toggled, this,
            [this](bool on) { SwitchReproject(on); });
    connect(reproject_->cmdBrowseGeocalc, &QPushButton::clicked, this, [this] { BrowseGeocalc(); });
    // The tab's state follows what the user picks in its lists.
    connect(reproject_->cmbInSys, &QComboBox::currentIndexChanged, this,
            [this](int index) { reprojectState_.inputIndex = index; });
    connect(reproject_->cmbOutSys, &QComboBox::currentIndexChanged, this,
            [this](int index) { reprojectState_.outputIndex = index; });
    // A system typed in is checked when it is entered.
    for (bool output : {false, true}) {
        QComboBox* list = output ? reproject_->cmbOutSys : reproject_->cmbInSys;
        connect(list->lineEdit(), &QLineEdit::editingFinished, this,
                [this, output] { ChooseSystem(output); });
    }
    reprojectState_.recentInputs = SplitRecentSystems(Bytes(services_.settings.Read(
        kSettingsApplication, Text(kGeoDbSettingSection), Text(kRecentInputsKey), QString())));
    reprojectState_.recentOutputs = SplitRecentSystems(Bytes(services_.settings.Read(
        kSettingsApplication, Text(kGeoDbSettingSection), Text(kRecentOutputsKey), QString())));
    // A batch runs on its own thread; what it tells is painted on the window's.
    batchRunner_.Listen(
        job_, [this](int value) { single_->PrgBatch->setValue(value); },
        [this](const QString& failure) { batch_->lstBatchFailures->addItem(failure); });
    job_.Warned = [this](const std::string& message) {
        auto show = [this, message] {
            warnings_.push_back(message);
            ShowMessage(Text(message));
        };
        if (QThread::currentThread() == thread()) {
            show();
        } else {
            QMetaObject::invokeMethod(this, show, Qt::QueuedConnection);
        }
    };
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { EndProgram(); });

    ResetWindowState();
    ArrangeControls();
}

void MainWindow::ArrangeControls() {
    QTabBar* tabRow = tabs_->TabBar();
    scale_ = layout_.FittingScale([tabRow](double scale) {
        QSize row = tabRow->sizeHint();
        return row.width() <= ScaledTwips(kVersionLabelLeft, scale) &&
               row.height() <= ScaledTwips(kFirstControlTop, scale);
    });
    layout_.Apply(scale_);
    preview_->SetTopMargin(tabRow->sizeHint().height());
    ShowTabSize(tabs_->Current());
    move(ScaledTwips(kWindowLeft, 1.0), ScaledTwips(kWindowTop, 1.0));
}

void MainWindow::ShowTabSize(int index) {
    QSize dialog = ScaledRect(kTabbedDialogPlace, scale_).size();
    QSize window = ScaledRect(kWindowArea, scale_).size();
    if (index == kPreviewTab) {
        dialog = dialog.expandedTo(kPreviewSize);
        window = window.expandedTo(kPreviewSize);
    }
    const int statusHeight = status_->sizeHint().height();
    tabs_->setGeometry(QRect(QPoint(0, 0), dialog));
    status_->setGeometry(0, window.height(), window.width(), statusHeight);
    setFixedSize(window.width(), window.height() + statusHeight);
}

void MainWindow::ShowStatus(const QString& text) {
    status_->showMessage(text);
}

QString MainWindow::StatusText() const {
    return status_->currentMessage();
}

void MainWindow::ResetWindowState() {
    DetectOperatingSystem(job_, services_.system, services_.tempPath);
    setWindowTitle(QStringLiteral("Ketrova (") + Text(job_.OsDescription) + QLatin1Char(')'));
    tabs_->Select(kSingleTab);
    single_->cmbPixSize->hide();
    single_->cmbSample->hide();
    single_->lblSample->hide();
    single_->chkInvert->hide();
    single_->chkRsfPoly->hide();
    // Unticking raises the switch's Click when batch mode was on.
    batch_->chkBatch->setChecked(false);
    single_->chkL1B->hide();
    single_->chkNoPrj->hide();
    single_->txtFrame->hide();
    tabs_->SetTabAvailable(kBatchTab, false);
    tabs_->SetTabAvailable(kReprojectTab, false);
    single_->PrgBatch->hide();
    single_->cmbType->setCurrentIndex(0);
    single_->cmbType->hide();
    single_->lblVersion->setText(Tr("Version: ") + QStringLiteral(KETROVA_VERSION));
}

void MainWindow::ChooseSource() {
    QString folder =
        services_.settings.Read(kSettingsApplication, kDirectoriesSection, kSourceDirKey, {});
    std::optional<FileChoice> choice = services_.dialogs.Open(DialogFilter(SourceFilter()), folder);
    if (!choice) {
        return;
    }
    TakeSource(*choice);
}

void MainWindow::TakeSource(const FileChoice& choice) {
    ShowText(single_->txtSrcFile, choice.fullName);
    SourceDerivation source = DeriveSourceFields(job_, Bytes(choice.fullName), Bytes(choice.title));
    if (!source.complete) {
        return;
    }
    std::optional<QString> unsaved = services_.settings.Write(
        kSettingsApplication, kDirectoriesSection, kSourceDirKey, Text(job_.SrcDir));
    // Said once: the window works on without its memory of the folder.
    if (unsaved && !settingsWarned_) {
        settingsWarned_ = true;
        ShowMessage(Tr("Warning: settings not saved: ") + *unsaved);
    }
    single_->lblDstType->setText(Tr(kDstTypePlaceholder));
    ResetWindowState();
    // After the reset: one that turned batch mode off put the old
    // destination back into the box, but the destination is forgotten.
    ShowText(single_->txtDstFile, Tr(kDstFilePlaceholder));
    if (source.type != nullptr) {
        single_->lblSrcType->setText(Tr(source.type->caption));
    }
    // The Reproject tab offers the system the source states, and reads the
    // source in it unless another is chosen.
    SourceCrsChosen(reprojectState_, SourceCrsName(job_));
    ShowReprojectState();
    // A scratch file of its own: reading a metafile for the preview never
    // waits for a run that holds the run's one.
    preview_->ShowSource(choice.fullName,
                         job_.TempFilePath.empty()
                             ? QString()
                             : Text(job_.TempFilePath) + QStringLiteral(".preview"));
    ShowStatus(Tr("Source: %1").arg(choice.fullName));
}

void MainWindow::ChooseDestination() {
    if (job_.DstFilter.empty()) {
        ShowMessage(Tr(kChooseSourceFirst));
        return;
    }
    std::optional<FileChoice> choice =
        services_.dialogs.Save(DialogFilter(job_.DstFilter), Text(job_.SrcBase));
    if (!choice) {
        return;
    }
    // A name typed without its extension would find no pair: the chosen
    // type's extension is added, as the user meant it.
    choice->fullName = WithFilterExtension(choice->fullName, choice->filter);
    choice->title = QFileInfo(choice->fullName).fileName();
    ShowText(single_->txtDstFile, choice->fullName);
    if (DeriveDestinationFields(job_, Bytes(choice->fullName), Bytes(choice->title))) {
        ApplyDestinationType();
        // A reset that turned batch mode off put the previous destination
        // back into the box; the box shows the one just chosen.
        ShowText(single_->txtDstFile, choice->fullName);
    }
}

void MainWindow::ApplyDestinationType() {
    const PairRow* pair = FindOfferedPair(job_.SrcType, job_.DstExt);
    if (pair == nullptr) {
        return;
    }
    ResetWindowState();
    single_->lblDstType->setText(Tr(pair->caption));
    const std::pair<unsigned, QWidget*> options[] = {
        {kPairsOnlyOption, single_->chkRsfPoly}, {kInvertOption, single_->chkInvert},
        {kGridSizeOption, single_->cmbSample},   {kGridSizeOption, single_->lblSample},
        {kSceneTypeOption, single_->cmbType},    {kPixelSizeOption, single_->cmbPixSize},
        {kL1bOption, single_->chkL1B},           {kFrameOption, single_->txtFrame},
        {kNoPrjOption, single_->chkNoPrj},
    };
    for (const auto& [bit, control] : options) {
        if ((pair->options & bit) != 0) {
            control->show();
        }
    }
    tabs_->SetTabAvailable(kBatchTab, pair->batch.has_value());
    tabs_->SetTabAvailable(kReprojectTab, (pair->options & kSystemsOption) != 0);
}

ConversionOptions MainWindow::SnapshotOptions() const {
    ConversionOptions options;
    options.PixelSizeText = Bytes(single_->cmbPixSize->currentText());
    options.GridSizeText = Bytes(single_->cmbSample->currentText());
    options.Invert = single_->chkInvert->isChecked();
    options.PairsOnly = single_->chkRsfPoly->isChecked();
    options.SceneTypeText = Bytes(single_->cmbType->currentText());
    options.L1b = single_->chkL1B->isChecked();
    options.FrameText = Bytes(single_->txtFrame->text().trimmed());
    options.NoPrj = single_->chkNoPrj->isChecked();
    TakeReprojectOptions(reprojectState_, options);
    options.BothPairs = reproject_->chkBothPairs->isChecked();
    options.KeepDecimals = reproject_->chkKeepDecimals->isChecked();
    options.Batch = batch_->chkBatch->isChecked();
    options.Recursive = batch_->chkRecursive->isChecked();
    options.StopOnError = batch_->chkStopOnError->isChecked();
    options.Jobs = 0;  // one worker per core
    return options;
}

void MainWindow::Begin() {
    if (BatchRunning()) {
        return;
    }
    ConversionOptions options = SnapshotOptions();
    warnings_.clear();
    if (options.Batch) {
        StartBatch(options);
        return;
    }
    ShowRunEnd(Run(options));
}

void MainWindow::StartBatch(const ConversionOptions& options) {
    single_->PrgBatch->setValue(0);
    single_->PrgBatch->resetFormat();
    batch_->lblBatchStatus->clear();
    batch_->lstBatchFailures->clear();
    batch_->lstBatchFailures->hide();
    batch_->lblBatchNote->show();
    LockForBatch(true);
    batchRunner_.Start([this, options]() -> std::function<void()> {
        RunEnd end = Run(options);
        return [this, end] { BatchEnded(end); };
    });
}

void MainWindow::BatchEnded(const RunEnd& end) {
    LockForBatch(false);
    if (end.result && end.result->batch) {
        const BatchSummary& summary = *end.result->batch;
        std::string text = BatchSummaryText(summary);
        QString line = Text(text.substr(0, text.find('\n')));
        batch_->lblBatchStatus->setText(line);
        single_->PrgBatch->setFormat(line);
        if (batch_->lstBatchFailures->count() > 0) {
            batch_->lblBatchNote->hide();
            batch_->lstBatchFailures->show();
        }
    }
    ShowRunEnd(end);
}

void MainWindow::LockForBatch(bool running) {
    for (QWidget* control :
         {static_cast<QWidget*>(single_->cmdSrcFile), static_cast<QWidget*>(single_->cmdDstFile),
          static_cast<QWidget*>(single_->cmdBegin), static_cast<QWidget*>(batch_->chkBatch),
          static_cast<QWidget*>(reproject_)}) {
        control->setEnabled(!running);
    }
    batch_->frmBatch->setEnabled(!running && batch_->chkBatch->isChecked());
}

void MainWindow::ShowRunEnd(const RunEnd& end) {
    // The status line says what happened; a refusal or an error still has
    // its message box, the status line only repeats it.
    auto refuse = [this](const QString& text) {
        ShowStatus(Tr("Not run: ") + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        ShowMessage(text);
    };
    if (!end.error.isEmpty()) {
        ShowStatus(Tr("Stopped: ") + end.stopped);
        ShowMessage(end.error);
        return;
    }
    if (!end.result) {
        return;
    }
    switch (end.result->outcome) {
        case DispatchOutcome::NoDestination:
            refuse(Tr(kChooseAnything));
            break;
        case DispatchOutcome::WrongPixelSize:
            refuse(Tr(kWrongPixelSize));
            break;
        case DispatchOutcome::WrongGridSize:
            refuse(Tr(kWrongGridSize));
            break;
        case DispatchOutcome::Refused:
            refuse(Tr(end.result->reason));
            break;
        case DispatchOutcome::SameFile:
            refuse(Tr("File: ") + Text(job_.DstPath) + QLatin1Char('\n') +
                   Tr(kDestinationIsSource));
            break;
        case DispatchOutcome::Ran:
            if (end.result->batch) {
                std::string text = BatchSummaryText(*end.result->batch);
                ShowStatus(Tr("Batch: ") + Text(text.substr(0, text.find('\n'))));
            } else {
                ShowStatus(RunStatus(job_, end.batch, end.writtenBefore, warnings_));
            }
            break;
        case DispatchOutcome::NoConversion:
            ShowStatus(Tr("Not run: no conversion for this pair"));
            break;
    }
}

void MainWindow::SwitchBatch(bool on) {
    batch_->frmBatch->setEnabled(on);
    if (on) {
        ShowText(batch_->txtDstBatchDir, Text(job_.DstDir));
        job_.SavedDstText = Bytes(single_->txtDstFile->text());
        ShowText(single_->txtDstFile, Text(job_.DstDir));
    } else {
        batch_->txtDstBatchDir->clear();
        ShowText(single_->txtDstFile, Text(job_.SavedDstText));
    }
    single_->PrgBatch->setVisible(on);
}

void MainWindow::BrowseBatchDir() {
    std::optional<QString> folder =
        services_.dialogs.ChooseFolder(Tr("Choose destination folder"), Text(job_.DstDir));
    if (!folder) {
        return;
    }
    TakeBatchDir(*folder);
}

void MainWindow::TakeBatchDir(const QString& folder) {
    job_.DstDir = Bytes(folder);
    if (job_.DstDir.empty() || job_.DstDir.back() != '/') {
        job_.DstDir += '/';
    }
    ShowText(batch_->txtDstBatchDir, Text(job_.DstDir));
    ShowText(single_->txtDstFile, Text(job_.DstDir));
}

void MainWindow::SwitchReproject(bool on) {
    ReprojectClicked(reprojectState_, on);
    ShowReprojectState();
}

void MainWindow::ChooseSystem(bool output) {
    QComboBox* list = output ? reproject_->cmbOutSys : reproject_->cmbInSys;
    const std::vector<std::string>& entries =
        output ? reprojectState_.outputEntries : reprojectState_.inputEntries;
    int index = output ? reprojectState_.outputIndex : reprojectState_.inputIndex;
    std::string typed = Bytes(list->currentText().trimmed());
    if (index >= 0 && index < static_cast<int>(entries.size()) &&
        entries[static_cast<std::size_t>(index)] == typed) {
        return;  // the entry shown, not a new choice
    }
    std::string problem = SystemChosen(reprojectState_, output, typed);
    if (problem.empty()) {
        services_.settings.Write(kSettingsApplication, Text(kGeoDbSettingSection),
                                 Text(output ? kRecentOutputsKey : kRecentInputsKey),
                                 Text(JoinRecentSystems(output ? reprojectState_.recentOutputs
                                                               : reprojectState_.recentInputs)));
    }
    ShowReprojectState();
    if (!problem.empty()) {
        ShowMessage(Text(problem));
    }
}

void MainWindow::BrowseGeocalc() {
    std::optional<FileChoice> choice =
        services_.dialogs.Open(DialogFilter(kGeocalcFilter), Text(reprojectState_.dialogFileName));
    std::optional<std::string> chosen;
    if (choice) {
        chosen = Bytes(choice->fullName);
    }
    std::string defaultPath =
        Bytes(services_.settings.Read(kSettingsApplication, Text(kGeoDbSettingSection),
                                      Text(kGeoDbSettingKey), Text(DefaultGeoCalcDbPath())));
    GeocalcConnectOutcome outcome = GeocalcBrowsed(
        job_, reprojectState_, chosen ? std::optional<std::string_view>(*chosen) : std::nullopt,
        defaultPath);
    ShowReprojectState();
    if (!outcome.opened) {
        services_.messages.Show(Tr(outcome.title), Tr(outcome.message));
    }
}

void MainWindow::ShowReprojectState() {
    reproject_->frmReproject->setEnabled(reprojectState_.frameEnabled);
    auto fill = [](QComboBox* list, const std::vector<std::string>& entries, int index) {
        QSignalBlocker quiet(list);  // filling is no choice of the user's
        list->clear();
        for (const std::string& entry : entries) {
            list->addItem(Text(entry));
        }
        list->setCurrentIndex(index);
    };
    fill(reproject_->cmbInSys, reprojectState_.inputEntries, reprojectState_.inputIndex);
    fill(reproject_->cmbOutSys, reprojectState_.outputEntries, reprojectState_.outputIndex);
    ShowText(reproject_->txtGeocalcPath, Text(reprojectState_.pathText));
}

void MainWindow::OpenMakersPage() {
    // An installed window has its README beside it; the build tree's page
    // names the source tree, which a package's user does not have.
    std::string readme = InstalledReadmePath();
    QString fallback = readme.empty() ? QStringLiteral(KETROVA_HOME_PAGE)
                                      : QUrl::fromLocalFile(Text(readme)).toString();
    QString address =
        services_.settings.Read(kSettingsApplication, kLinksSection, kHomePageKey, fallback);
    // Whatever stops the page from opening, the click does nothing more.
    services_.opener.Open(QUrl(address));
}

void MainWindow::EndProgram() {
    if (BatchRunning()) {
        batchRunner_.Cancel();
        return;
    }
    close();
    QCoreApplication::quit();
}

void MainWindow::ShowMessage(const QString& text) {
    services_.messages.Show(QString::fromLatin1(kApplicationTitle), text);
}

}  // namespace ketrova
