#include "ui/ViewerDlg.h"

#include <filesystem>

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSysInfo>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "app/AboutDlg.h"
#include "app/ApplicationFolder.h"
#include "app/DialogTexts.h"
#include "app/MessageBoxes.h"
#include "app/Strings.h"
#include "ui/ColourProbePanel.h"
#include "ui/GamutFiguresPanel.h"
#include "ui/ProfileChoice.h"
#include "ui/StringIds.h"
#include "ui/ViewListPanel.h"
#include "view3d/C3DScrollView.h"
#include "ui_ViewerDlg.h"

namespace quillon {

ViewerEnvironment ViewerEnvironment::Default()
{
    ViewerEnvironment env;
    env.applicationFolder = ApplicationFolderOrWorkingDirectory();
    return env; // the window fills in the real dialogs for seams left empty
}

CViewerDlg::CViewerDlg(QWidget* parent) : CViewerDlg(ViewerEnvironment::Default(), parent) {}

CViewerDlg::CViewerDlg(ViewerEnvironment environment, QWidget* parent)
    : QDialog(parent), m_env(std::move(environment)), m_ui(std::make_unique<Ui::ViewerDlg>()),
      m_list(std::make_unique<ViewListPanel>(*this, *m_ui, m_env, [this] { ReadControls(); })),
      m_probe(std::make_unique<ColourProbePanel>(*this, *m_ui, m_env, [this] { RedrawViewport(); }))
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
    m_ui->setupUi(this);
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
        m_ui->aboutButton->setDefaultAction(m_aboutAction);
        connect(m_aboutAction, &QAction::triggered, this, &CViewerDlg::OnAbout);
    } else {
        m_ui->aboutButton->hide();
    }

    m_list->Init();
    EnableRows();
    setAcceptDrops(true);
    m_probe->Init();

    WriteControls();
    m_probe->ApplyFormatLayout();

    CreateViewport();
    ConnectHandlers();
    // Volumes in the view list; the coverage table opens from a button below the probe.
    m_ui->rightColumn->insertWidget(m_ui->rightColumn->count() - 1,
                                    new GamutFiguresButton(*this, *m_ui->viewList, this), 0, Qt::AlignHCenter);
    SetBoxOwner(this);
}

void CViewerDlg::CreateViewport()
{
    // Owned by the placeholder.
    ColourProbeState& probe = m_probe->State();
    m_viewport = new C3DScrollView(m_ui->viewportFrame, &probe.showPoint, &probe.L, &probe.a, &probe.b);
    m_ui->viewportFrame->layout()->addWidget(m_viewport);
    m_list->SetViewport(m_viewport);
    m_viewport->update();
}

void CViewerDlg::ConnectHandlers()
{
    connect(m_ui->topViewButton, &QPushButton::clicked, this, &CViewerDlg::OnTopView);
    connect(m_list.get(), &ViewListPanel::listChanged, this, &CViewerDlg::listChanged);
    m_list->Connect();
    m_probe->Connect();
    connect(this, &CViewerDlg::listChanged, this, [this] { m_probe->OnListChanged(Solids()); });
}

void CViewerDlg::ReadControls()
{
    m_list->ReadControls();
    m_probe->ReadControls();
}

void CViewerDlg::WriteControls()
{
    m_list->WriteControls();
    m_probe->WriteControls();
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

const ColourProbeState& CViewerDlg::Probe() const
{
    return m_probe->State();
}

// The probe's handlers are the panel's; these names stay for the window's callers.
void CViewerDlg::OnFormatChanged() { m_probe->OnFormatChanged(); }
void CViewerDlg::OnValueEdited() { m_probe->OnValueEdited(); }
void CViewerDlg::OnShowPoint() { m_probe->OnShowPoint(); }
void CViewerDlg::OnNcpProfileChosen() { m_probe->OnNcpProfileChosen(); }
void CViewerDlg::OnColourChosen() { m_probe->OnColourChosen(); }

// The view list's handlers and state are the panel's; these names stay for the window's callers.
void CViewerDlg::OnAdd() { m_list->OnAdd(); }
void CViewerDlg::OnRemove() { m_list->OnRemove(); }
void CViewerDlg::EnableRows() { m_list->EnableRows(); }
void CViewerDlg::OnVisibility(int row) { m_list->OnVisibility(row); }
void CViewerDlg::OnColourMode(int row) { m_list->OnColourMode(row); }
void CViewerDlg::OnOpacityReleased(int row) { m_list->OnOpacityReleased(row); }
std::int16_t CViewerDlg::SlotCount() const { return m_list->SlotCount(); }
const ViewSlot& CViewerDlg::Slot(int row) const { return m_list->Slot(row); }
const std::vector<GamutSolid>& CViewerDlg::Solids() const { return m_list->Solids(); }

std::optional<int> CViewerDlg::BuildGamutShape(LoadedProfileSet& set, int row, std::int16_t shapeIndex,
                                               const LoadedProfile& profile, ProfileProblem* labProblem)
{
    return m_list->BuildGamutShape(set, row, shapeIndex, profile, labProblem);
}

void CViewerDlg::RedrawViewport()
{
    if (m_viewport != nullptr)
        m_viewport->update();
}

} // namespace quillon
