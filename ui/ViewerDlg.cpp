#include "ui/ViewerDlg.h"

#include <algorithm>
#include <filesystem>

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSysInfo>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AboutDlg.h"
#include "app/ApplicationFolder.h"
#include "app/DialogTexts.h"
#include "app/MessageBoxes.h"
#include "app/Strings.h"
#include "resources/StringIds.h"
#include "ui/ColourProbePanel.h"
#include "ui/DisplayParametersPanel.h"
#include "ui/GamutFiguresPanel.h"
#include "ui/ProfileChoice.h"
#include "ui/RowModel.h"
#include "ui/ViewArea.h"
#include "ui/ViewControlsPanel.h"
#include "ui/ViewListPanel.h"
#include "ui/ViewportRows.h"
#include "view3d/C3DScrollView.h"
#include "ui_ViewerDlg.h"

namespace quillon {
namespace {

// The viewport's size the window asks for where the screen has room; on a smaller screen it
// takes what the list and the side panel leave.
constexpr QSize kPreferredViewport(615, 494);
// Room kept for a window manager's frame before the window has one to measure.
constexpr QSize kFrameAllowance(8, 32);

// The side panel's scroll area: as wide as its contents at their narrowest, with room for
// the scroll bar, and as short as the window needs, so that groups growing (verdict lines, the
// named-colour combos) scroll instead of growing the window past the screen.
class SidePanelScroll : public QScrollArea {
public:
    explicit SidePanelScroll(QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("sidePanelScroll"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    void SetContents(QWidget* contents)
    {
        setWidget(contents);
        contents->installEventFilter(this);
    }
    QSize minimumSizeHint() const override
    {
        return {ContentsWidth(), verticalScrollBar()->sizeHint().height() * 3};
    }
    QSize sizeHint() const override
    {
        return {ContentsWidth(), widget() ? widget()->sizeHint().height() + 2 * frameWidth() : 0};
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry(); // the contents' width may have changed
        return QScrollArea::eventFilter(watched, event);
    }

private:
    int ContentsWidth() const
    {
        const int contents = widget() ? widget()->minimumSizeHint().width() : 0;
        return contents + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    }
};

struct ToolTip {
    const char* objectName;
    int textId;
};
// Controls whose tooltip is fixed; the display parameters and the view's group set their own.
constexpr ToolTip kToolTips[] = {
    {"addButton", ids::kTipAdd},         {"removeButton", ids::kTipRemove},
    {"viewList", ids::kTipViewList},     {"topViewButton", ids::kTipTopView},
    {"showPoint", ids::kTipShowPoint},   {"format", ids::kTipFormat},
    {"valueEdit1", ids::kTipValue},      {"valueEdit2", ids::kTipValue},
    {"valueEdit3", ids::kTipValue},      {"ncpProfile", ids::kTipNcpProfile},
    {"ncpColour", ids::kTipNcpColour},   {"coverageButton", ids::kTipCoverage},
};

} // namespace

ViewerEnvironment ViewerEnvironment::Default()
{
    ViewerEnvironment env;
    env.applicationFolder = ApplicationFolderOrWorkingDirectory();
    return env; // the window fills in the real dialogs for seams left empty
}

CViewerDlg::CViewerDlg(QWidget* parent) : CViewerDlg(ViewerEnvironment::Default(), parent) {}

CViewerDlg::CViewerDlg(ViewerEnvironment environment, QWidget* parent)
    : QDialog(parent), m_env(std::move(environment)), m_ui(std::make_unique<Ui::ViewerDlg>())
{
    if (!m_env.chooseProfile)
        m_env.chooseProfile = RunAddProfileDialog;
    if (!m_env.buildNcpList)
        m_env.buildNcpList = BuildNcpListUnderProgressBox;
    if (!m_env.applicationFolder.empty() && m_env.applicationFolder.back() != '/')
        m_env.applicationFolder += '/';
    InitDialog();
}

CViewerDlg::~CViewerDlg()
{
    SetBoxOwner(nullptr);
}

void CViewerDlg::InitDialog()
{
    // The panels first, in the order Tab visits them; the form adds the viewport's frame
    // and the Top view button.
    m_rows = new RowModel(m_env.services, m_env.buildThreads, this);
    m_list = new ViewListPanel(*m_rows, m_env, this);
    auto* aboutButton = new QToolButton(this);
    aboutButton->setObjectName(QStringLiteral("aboutButton"));
    aboutButton->setAutoRaise(true);
    m_display = new DisplayParametersPanel(*m_rows, this);
    m_probe = new ColourProbePanel(*m_rows, m_env, this);
    m_ui->setupUi(this);
    // The viewport's frame becomes the first tab of the view area, where it stood.
    m_viewArea = new ViewArea(*m_rows, m_probe->State(), m_env.services, this);
    delete m_ui->bottomLayout->replaceWidget(m_ui->viewportFrame, m_viewArea);
    m_viewArea->SetViewportFrame(m_ui->viewportFrame);
    m_ui->mainLayout->insertWidget(0, m_list);
    m_list->AddCommand(aboutButton, Qt::AlignRight);
    m_ui->rightColumn->insertWidget(0, m_display);
    m_ui->rightColumn->insertWidget(2, m_probe);

    ApplyDialogTexts(this);
    // A dialog without minimise or maximise box, but one that may be resized.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    // No system menu here: the about item is a context-menu entry and a small button.
    const QString aboutText = LoadText(ids::kAboutMenuItem);
    if (!aboutText.isEmpty()) {
        m_aboutAction = new QAction(aboutText, this);
        m_aboutAction->setObjectName(QStringLiteral("aboutAction"));
        addAction(m_aboutAction);
        setContextMenuPolicy(Qt::ActionsContextMenu);
        aboutButton->setDefaultAction(m_aboutAction);
        connect(m_aboutAction, &QAction::triggered, this, &CViewerDlg::OnAbout);
    } else {
        aboutButton->hide();
    }

    setAcceptDrops(true);
    m_probe->Init();
    m_probe->WriteControls();
    m_probe->ApplyFormatLayout();

    CreateViewport();
    connect(m_ui->topViewButton, &QPushButton::clicked, this, &CViewerDlg::OnTopView);
    connect(m_rows, &RowModel::listChanged, this, &CViewerDlg::listChanged);
    // The 3D view's Save and Export suggest a name from the shapes shown.
    const auto nameTheView = [this] { m_viewport->SetSuggestedName(m_rows->FileNameFor(QStringLiteral("view"))); };
    connect(m_rows, &RowModel::listChanged, this, nameTheView);
    connect(m_rows, &RowModel::dataChanged, this, nameTheView);
    nameTheView();
    connect(m_probe, &ColourProbePanel::redrawNeeded, m_viewport, [this] { m_viewport->update(); });
    connect(m_probe, &ColourProbePanel::redrawNeeded, m_viewArea, &ViewArea::ProbeChanged);
    m_probe->Connect();
    // The camera's presets and the view's choices take the Top view button's place, between
    // the display parameters and the probe.
    m_ui->rightColumn->removeWidget(m_ui->topViewButton);
    m_ui->rightColumn->insertWidget(1, new ViewControlsPanel(*m_viewport, *m_ui->topViewButton, this));
    // Volumes in the view list; the coverage table opens from a button below the probe.
    m_ui->rightColumn->insertWidget(m_ui->rightColumn->count() - 1, new GamutFiguresButton(*m_rows, *this, this), 0,
                                    Qt::AlignHCenter);
    PlaceSidePanel();
    for (const ToolTip& tip : kToolTips)
        if (auto* control = findChild<QWidget*>(QString::fromLatin1(tip.objectName)))
            control->setToolTip(LoadText(tip.textId));
    m_viewport->setToolTip(LoadText(ids::kTipViewport));
    SetBoxOwner(this);
    FitToScreen();
    // The first thing a new user does.
    m_list->AddButton()->setFocus();
}

void CViewerDlg::PlaceSidePanel()
{
    // The column of panels scrolls within the window's height; the viewport takes the rest.
    auto* contents = new QWidget();
    contents->setObjectName(QStringLiteral("sidePanel"));
    m_ui->bottomLayout->removeItem(m_ui->rightColumn);
    m_ui->rightColumn->setParent(nullptr);
    // Level with the viewport's top: every line counts on a small screen.
    m_ui->rightColumn->setContentsMargins(0, 0, 0, 0);
    contents->setLayout(m_ui->rightColumn);
    auto* scroll = new SidePanelScroll(this);
    scroll->SetContents(contents);
    m_ui->bottomLayout->addWidget(scroll);
}

QRect CViewerDlg::AvailableArea() const
{
    const QScreen* screen = this->screen();
    if (!screen)
        return {};
    QRect free = screen->availableGeometry();
    // A window manager's frame, measured once there is one.
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : kFrameAllowance;
    free.setSize(free.size() - frame.expandedTo(QSize(0, 0)));
    return free;
}

void CViewerDlg::FitToScreen()
{
    // The layout's wish, with the viewport at its preferred size, within the screen; never
    // below the window's minimum.
    if (layout())
        layout()->activate();
    QSize wanted = sizeHint();
    const QSize frame = m_ui->viewportFrame->sizeHint().expandedTo(m_ui->viewportFrame->minimumSize());
    wanted += (kPreferredViewport - frame).expandedTo(QSize(0, 0));
    const QRect free = AvailableArea();
    if (free.isValid())
        wanted = wanted.boundedTo(free.size());
    resize(wanted.expandedTo(minimumSizeHint()));
}

void CViewerDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_placedOnScreen || event->spontaneous())
        return;
    m_placedOnScreen = true;
    // Inside the screen, frame included, once the window has been placed.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QScreen* screen = this->screen();
            if (!screen)
                return;
            const QRect free = screen->availableGeometry();
            QRect frame = frameGeometry();
            const QSize decoration = frame.size() - size();
            if (frame.width() > free.width() || frame.height() > free.height())
                resize(size().boundedTo(free.size() - decoration).expandedTo(minimumSizeHint()));
            frame = frameGeometry();
            QPoint at = frame.topLeft();
            at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() + 1 - frame.width())));
            at.setY(std::clamp(at.y(), free.top(), std::max(free.top(), free.bottom() + 1 - frame.height())));
            if (at != frame.topLeft())
                move(at);
        },
        Qt::QueuedConnection);
}

void CViewerDlg::CreateViewport()
{
    // Owned by the placeholder.
    ColourProbeState& probe = m_probe->State();
    m_viewport = new C3DScrollView(m_ui->viewportFrame, &probe.showPoint, &probe.L, &probe.a, &probe.b);
    m_ui->viewportFrame->layout()->addWidget(m_viewport);
    m_list->SetViewport(m_viewport);
    m_viewportRows = new ViewportRows(*m_rows, *m_viewport, this);
    m_viewport->update();
}

void CViewerDlg::OnTopView()
{
    m_viewport->TopView();
}

void CViewerDlg::OnAbout()
{
    CAboutDlg about(this);
    about.showLanguageSelector = false;
    about.languageIndex = CurrentLanguage() == Language::French ? 1 : 0;
    about.exec();
}

void CViewerDlg::accept() {}

void CViewerDlg::reject()
{
    if (QuestionBox(ids::kConfirmClose, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        QDialog::reject();
}

void CViewerDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The local path a file URI names, as bytes: percent-escapes decoded byte by byte, so a name
// that is not UTF-8 keeps its bytes (QUrl would replace them). Empty for any other URI.
std::string LocalPathOf(const QByteArray& uri)
{
    static const QByteArray kScheme = "file:";
    if (!uri.startsWith(kScheme))
        return {};
    QByteArray rest = uri.mid(kScheme.size());
    if (rest.startsWith("//")) {
        // file://host/path: only this machine's files.
        const qsizetype slash = rest.indexOf('/', 2);
        const QByteArray host = rest.mid(2, slash < 0 ? -1 : slash - 2);
        if (slash < 0 || !(host.isEmpty() || host.compare("localhost", Qt::CaseInsensitive) == 0 ||
                           host == QSysInfo::machineHostName().toUtf8()))
            return {};
        rest = rest.mid(slash);
    }
    // A query or fragment is not part of the name (a '?' or '#' in one is escaped).
    const qsizetype end = rest.indexOf('?') >= 0 ? rest.indexOf('?') : rest.indexOf('#');
    if (end >= 0)
        rest.truncate(end);
    std::string path;
    path.reserve(std::size_t(rest.size()));
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        const int hi = c == '%' && i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
        const int lo = hi >= 0 ? HexValue(rest[i + 2]) : -1;
        if (lo >= 0) {
            path.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            path.push_back(c);
        }
    }
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
        return {};
    // "." and ".." and doubled slashes resolved on the bytes, as the file system would.
    std::string clean = std::filesystem::path(path).lexically_normal().string();
    while (clean.size() > 1 && clean.back() == '/')
        clean.pop_back();
    return clean;
}

bool HasProfileSuffix(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return false;
    const QByteArray suffix = QByteArray::fromStdString(path.substr(dot + 1)).toLower();
    return suffix == "icc" || suffix == "icm";
}

} // namespace

std::vector<std::string> CViewerDlg::DroppedProfileFiles(const QMimeData* data)
{
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    // The list as it came (RFC 2483: one URI a line, '#' lines are comments).
    const QByteArray list = data->data(QStringLiteral("text/uri-list"));
    for (const QByteArray& line : list.split('\n')) {
        const QByteArray uri = line.trimmed();
        if (uri.isEmpty() || uri.startsWith('#'))
            continue;
        const std::string path = LocalPathOf(uri);
        if (!path.empty() && HasProfileSuffix(path))
            paths.push_back(path);
    }
    return paths;
}

void CViewerDlg::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedProfileFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void CViewerDlg::dragMoveEvent(QDragMoveEvent* event)
{
    if (!DroppedProfileFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void CViewerDlg::dropEvent(QDropEvent* event)
{
    std::vector<std::string> paths = DroppedProfileFiles(event->mimeData());
    if (paths.empty())
        return;
    event->acceptProposedAction();
    // Added once the drop has ended: the source is not kept waiting through builds and boxes.
    QMetaObject::invokeMethod(
        this, [this, paths = std::move(paths)] { m_list->AddFiles(paths); }, Qt::QueuedConnection);
}

std::int16_t CViewerDlg::SlotCount() const { return m_rows->Count(); }
const ViewSlot& CViewerDlg::Slot(int row) const { return m_rows->Slot(row); }
const std::vector<GamutSolid>& CViewerDlg::Solids() const { return m_rows->Solids(); }
const ColourProbeState& CViewerDlg::Probe() const { return m_probe->State(); }

GamutShapeBuild CViewerDlg::BuildGamutShape(LoadedProfileSet& set, int row, std::int16_t shapeIndex,
                                            const LoadedProfile& profile)
{
    return m_list->BuildGamutShape(set, row, shapeIndex, profile);
}

void CViewerDlg::AddFilesWhenRunning(std::vector<std::string> paths)
{
    if (paths.empty())
        return;
    // Queued: the boxes the Adds may show need the window shown and its loop running.
    QMetaObject::invokeMethod(
        this, [this, paths = std::move(paths)] { m_list->AddFiles(paths); }, Qt::QueuedConnection);
}

} // namespace quillon
