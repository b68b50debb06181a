// The viewport's two save commands: the frame as a PNG picture, the visible shapes as a
// glTF binary mesh.
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include "app/MessageBoxes.h"
#include "app/SaveFolder.h"
#include "app/Strings.h"
#include "resources/StringIds.h"
#include "view3d/C3DScrollView.h"

namespace quillon {
namespace {

QString AskWithFileDialog(QWidget* parent, const QString& caption, const QString& filter, const QString& suffix,
                          const QString& suggestedStem)
{
    // From the last folder saved to, else home (the working directory is the program's data
    // folder), with a name from the shapes shown.
    const QString suggested = suggestedStem.isEmpty() ? QString() : suggestedStem + QLatin1Char('.') + suffix;
    QFileDialog dialog(parent, caption, SaveStartPath(suggested), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QString chosen = dialog.selectedFiles().value(0);
    RememberSaveFolder(chosen);
    return chosen;
}

// Written beside the target and renamed over it only when complete, so a failed write
// leaves whatever was there before. Empty when written, else the system's reason.
template <typename WriteFn>
QString WriteWhole(const QString& path, WriteFn write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QString reason;
    if (!write(file, reason)) {
        if (reason.isEmpty())
            reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    return file.commit() ? QString() : file.errorString();
}

// The path the user chose and why it could not be written, under the message.
BoxDetails Failure(const QString& path, const QString& reason)
{
    return BoxDetails{LoadText(ids::kPathAndReason).arg(QDir::toNativeSeparators(path), reason), {}, {}};
}

} // namespace

void C3DScrollView::SetUpSaveActions()
{
    m_savePathChooser = [this](QWidget* parent, const QString& caption, const QString& filter, const QString& suffix) {
        return AskWithFileDialog(parent, caption, filter, suffix, m_suggestedStem);
    };
    m_saveViewAction = new QAction(LoadText(ids::kSaveView), this);
    m_saveViewAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_saveLargeActions[0] = new QAction(LoadText(ids::kSaveViewTwice), this);
    m_saveLargeActions[1] = new QAction(LoadText(ids::kSaveViewFourTimes), this);
    m_exportShapesAction = new QAction(LoadText(ids::kExportShapes), this);
    m_exportShapesAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    for (QAction* action : {m_saveViewAction, m_saveLargeActions[0], m_saveLargeActions[1], m_exportShapesAction}) {
        // Anywhere in the window that holds the view, not only when the view has the focus.
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(m_saveViewAction, &QAction::triggered, this, [this] { SaveViewAsPng(1); });
    connect(m_saveLargeActions[0], &QAction::triggered, this, [this] { SaveViewAsPng(2); });
    connect(m_saveLargeActions[1], &QAction::triggered, this, [this] { SaveViewAsPng(4); });
    connect(m_exportShapesAction, &QAction::triggered, this, [this] { ExportShapes(); });
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

QString C3DScrollView::AskSavePath(int captionId, int filterId, const char* suffix)
{
    if (!m_savePathChooser)
        return {};
    QString caption = LoadText(captionId);
    caption.remove(QStringLiteral("..."));
    return m_savePathChooser(this, caption, LoadText(filterId), QString::fromLatin1(suffix));
}

QAction* C3DScrollView::SaveLargeViewAction(int scale) const
{
    return scale == 2 ? m_saveLargeActions[0] : scale == 4 ? m_saveLargeActions[1] : nullptr;
}

bool C3DScrollView::SaveViewAsPng(int scale)
{
    // Taken before the dialog opens: the frame the user asked for, not one redrawn later.
    // Opaque, as the screen shows it (RenderImage).
    const QImage frame = RenderImage(scale);
    const int captionId = scale == 2 ? ids::kSaveViewTwice : scale == 4 ? ids::kSaveViewFourTimes : ids::kSaveView;
    const QString path = AskSavePath(captionId, ids::kPngFilter, "png");
    if (path.isEmpty())
        return false;
    const QString failed = frame.isNull() ? LoadText(ids::kViewNotCaptured)
                                          : WriteWhole(path, [&frame](QSaveFile& file, QString& reason) {
                                                QImageWriter writer(&file, "png");
                                                if (writer.write(frame))
                                                    return true;
                                                // The file's own error (a full disk) says more.
                                                reason = file.error() != QFileDevice::NoError ? file.errorString()
                                                                                               : writer.errorString();
                                                return false;
                                            });
    if (!failed.isEmpty())
        ErrorBox(ids::kCannotWritePicture, Failure(path, failed));
    return failed.isEmpty();
}

std::vector<GlbShape> C3DScrollView::VisibleShapes() const
{
    std::vector<GlbShape> shapes;
    for (const ShapeEntry& entry : m_shapes) {
        if (!entry.inUse || !entry.visible || entry.listIndex < 0 || entry.listIndex >= kShapeCount)
            continue;
        const auto index = std::size_t(entry.listIndex);
        if (m_meshes[index])
            shapes.push_back({m_shapeNames[index], m_meshes[index].get()});
    }
    return shapes;
}

bool C3DScrollView::ExportShapes()
{
    const std::vector<GlbShape> shapes = VisibleShapes();
    if (shapes.empty()) {
        WarningBox(ids::kNothingToExport);
        return false;
    }
    const QString path = AskSavePath(ids::kExportShapes, ids::kGlbFilter, "glb");
    if (path.isEmpty())
        return false;
    std::vector<std::uint8_t> bytes;
    const QString failed = !WriteShapesGlb(shapes, bytes)
                               ? LoadText(ids::kNoMesh)
                               : WriteWhole(path, [&bytes](QSaveFile& file, QString&) {
                                     return file.write(reinterpret_cast<const char*>(bytes.data()),
                                                       qint64(bytes.size())) == qint64(bytes.size());
                                 });
    if (!failed.isEmpty())
        ErrorBox(ids::kCannotWriteMesh, Failure(path, failed));
    return failed.isEmpty();
}

} // namespace quillon
