/*
 * Runs the add-profile dialog. Each time it is shown it rebuilds the device profile list from the
 * catalogue and fills the combo in list order, so a combo index is also a record index. OK copies
 * the selected record into m_chosenProfile. Browse asks a replaceable chooser for files: one file
 * becomes a record through RecordForProfileFile, and several are kept as path bytes with an empty
 * record. The dialog closes with OK only when something was chosen, and the caller then reads
 * ChosenProfile or BrowsedFiles.
 */
#include "profiles/AddProfileDlg.h"

#include <QComboBox>
#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

#include "app/DialogTexts.h"
#include "app/MessageBoxes.h"
#include "app/Strings.h"
#include "profiles/BuildProfileListDlg.h"
#include "profiles/ProfileFile.h"
#include "resources/StringIds.h"
#include "ui_AddProfileDlg.h"

namespace quillon {
namespace {

// The default chooser. QFileDialog returns an empty list on cancel, which OnBrowse treats as
// nothing chosen.
QStringList AskForProfileFiles(QWidget* parent)
{
    // From the home folder: the working directory is the program's data folder.
    return QFileDialog::getOpenFileNames(parent, LoadText(ids::kOpenProfileCaption), QDir::homePath(),
                                         LoadText(ids::kProfileFileFilter));
}

// The bytes the file system knows the file by, not a re-encoding of them.
std::string PathBytes(const QString& chosen)
{
    // The path is made absolute and cleaned before encoding. For example, "a/../b.icc" chosen from
    // /home/u becomes "/home/u/b.icc", and QFile::encodeName then converts it to the local
    // file-system encoding.
    return QFile::encodeName(QDir::cleanPath(QFileInfo(chosen).absoluteFilePath())).toStdString();
}

} // namespace

CAddProfileDlg::CAddProfileDlg(const ProfileCatalogue& catalogue, QWidget* parent)
    : QDialog(parent), m_catalogue(catalogue), m_ui(std::make_unique<Ui::AddProfileDlg>())
{
    // setupUi creates the buttons and combo that the connects below use, so it must run first.
    m_ui->setupUi(this);
    ApplyDialogTexts(this);
    connect(m_ui->okButton, &QPushButton::clicked, this, &CAddProfileDlg::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CAddProfileDlg::reject);
    connect(m_ui->browseButton, &QPushButton::clicked, this, &CAddProfileDlg::OnBrowse);
    // Set last as the default; SetFilesChooser and SetFileChooser replace it.
    m_filesChooser = AskForProfileFiles;
}

CAddProfileDlg::~CAddProfileDlg() = default;

QComboBox* CAddProfileDlg::ProfileCombo() const { return m_ui->profileCombo; }

// Hiding never rebuilds the list. Showing a dialog that is already visible does not rebuild it
// either, so the current selection survives.
void CAddProfileDlg::setVisible(bool visible)
{
    // Built before the dialog appears, at every opening, so newly installed profiles show up.
    if (visible && !isVisible())
        BuildDeviceList();
    QDialog::setVisible(visible);
}

void CAddProfileDlg::BuildDeviceList()
{
    // An empty list here leaves the combo empty, so OK can never close the dialog; only Browse or
    // Cancel can.
    m_deviceProfiles = BuildProfileList(m_catalogue, ProfileListKind::Device);
    m_listCount = static_cast<std::uint32_t>(m_deviceProfiles.size());
    m_ui->profileCombo->clear();
    // Item index == record index: the combo is not sorted, the list already is.
    for (const auto& record : m_deviceProfiles)
        m_ui->profileCombo->addItem(QString::fromUtf8(record.fileName));
    // Nothing starts selected, so pressing OK before picking an item hits the early return in
    // accept.
    m_ui->profileCombo->setCurrentIndex(-1);
}

void CAddProfileDlg::accept()
{
    // With three records, index 1 copies record 1. The index -1 left by BuildDeviceList returns
    // without closing the dialog.
    m_selectedIndex = m_ui->profileCombo->currentIndex();
    if (m_selectedIndex < 0 || static_cast<std::size_t>(m_selectedIndex) >= m_deviceProfiles.size())
        return;
    m_chosenProfile = m_deviceProfiles[static_cast<std::size_t>(m_selectedIndex)];
    // Without this, paths left by an earlier multi-file Browse would be reported alongside this
    // record.
    m_browsedFiles.clear();
    QDialog::accept();
}

// Wraps a one-file chooser as a list chooser. An empty result or a null chooser gives an empty
// list, so OnBrowse returns and the dialog stays open.
void CAddProfileDlg::SetFileChooser(FileChooser chooser)
{
    m_filesChooser = [chooser = std::move(chooser)](QWidget* parent) {
        const QString chosen = chooser ? chooser(parent) : QString();
        return chosen.isEmpty() ? QStringList() : QStringList{chosen};
    };
}

void CAddProfileDlg::OnBrowse()
{
    // A null chooser counts as a cancel.
    QStringList chosen = m_filesChooser ? m_filesChooser(this) : QStringList();
    // Removes empty names, so a list made only of empty names is treated as cancelled.
    chosen.removeAll(QString());
    if (chosen.isEmpty())
        return;
    // Several files are only recorded as paths here and none is opened. The empty record lets the
    // caller tell this case from the single-file case.
    if (chosen.size() > 1) {
        m_browsedFiles.clear();
        for (const QString& file : chosen)
            m_browsedFiles.push_back(PathBytes(file));
        m_chosenProfile = ProfileRecord{};
        QDialog::accept();
        return;
    }
    // One file: a record is built from its path. If that fails, the dialog stays open; only a path
    // that is too long shows a message.
    const std::string path = PathBytes(chosen.front());
    ProfileRecord record;
    const FileRecordResult result = RecordForProfileFile(path, record);
    if (result == FileRecordResult::PathTooLong) {
        ErrorBox(ids::kPathTooLong);
        return;
    }
    if (result != FileRecordResult::Ok)
        return;
    // The browsed record replaces any combo choice, and stale multi-file paths are dropped.
    m_chosenProfile = record;
    m_browsedFiles.clear();
    QDialog::accept();
}

} // namespace quillon
