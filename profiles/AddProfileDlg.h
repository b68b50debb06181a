#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QString>
#include <QStringList>

#include "profiles/ProfileCatalogue.h"
#include "profiles/ProfileRecord.h"

class QComboBox;

namespace Ui {
class AddProfileDlg;
}

namespace quillon {

// The add-profile dialog: the user picks one installed device profile. The list is built afresh each
// time the dialog is shown; OK hands back a copy of the chosen record.
class CAddProfileDlg : public QDialog {
    Q_OBJECT
public:
    // The catalogue decides which folders are searched (tests point it at fixtures); it must
    // outlive the dialog.
    explicit CAddProfileDlg(const ProfileCatalogue& catalogue, QWidget* parent = nullptr);
    ~CAddProfileDlg() override;

    // Filled on OK only.
    const ProfileRecord& ChosenProfile() const { return m_chosenProfile; }
    // Several files chosen with Browse... at once: their full paths (bytes, as the file
    // system names them), and no chosen record; empty otherwise.
    const std::vector<std::string>& BrowsedFiles() const { return m_browsedFiles; }
    const std::vector<ProfileRecord>& DeviceProfiles() const { return m_deviceProfiles; }
    std::uint32_t ListCount() const { return m_listCount; }
    QComboBox* ProfileCombo() const;

    void setVisible(bool visible) override;
    // With nothing selected the dialog stays open.
    void accept() override;

    // Browse...: asks for profile files anywhere on disk. The chooser returns the chosen
    // files' paths, none when the user cancels; tests set one that does not block. One
    // chosen file closes the dialog with OK and a record named by its full path (class and
    // colour space from its header), which then goes through the usual Add steps; several
    // close it with OK and BrowsedFiles, which are added as dropped files are.
    using FilesChooser = std::function<QStringList(QWidget* parent)>;
    void SetFilesChooser(FilesChooser chooser) { m_filesChooser = std::move(chooser); }
    // A chooser of one file (empty when cancelled).
    using FileChooser = std::function<QString(QWidget* parent)>;
    void SetFileChooser(FileChooser chooser);
    void OnBrowse();

private:
    void BuildDeviceList();

    ProfileRecord m_chosenProfile;
    std::uint32_t m_listCount = 0;
    std::vector<ProfileRecord> m_deviceProfiles;
    int m_selectedIndex = 0;
    std::vector<std::string> m_browsedFiles;
    FilesChooser m_filesChooser;
    const ProfileCatalogue& m_catalogue;
    std::unique_ptr<Ui::AddProfileDlg> m_ui;
};

} // namespace quillon
