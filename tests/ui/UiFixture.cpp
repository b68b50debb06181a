/*
 * Gives UI tests a shared fixture. Once per suite it copies fixture profiles into a temporary
 * folder and creates an empty folder. Each test starts in English with message boxes captured by a
 * hook, which records their text ids and requests and answers questions with m_answer. Open builds
 * a CViewerDlg whose profile chooser hands out queued choices in order. The other helpers find
 * widgets by object name and drive them as a user would. TearDown destroys the dialog before
 * removing the hook.
 */
#include "tests/ui/UiFixture.h"
#include "tests/support/Waits.h"

#include <cstring>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QItemSelectionModel>
#include <QTreeView>

namespace quillon {

// Shared by every test in the suite. These are created in SetUpTestSuite and deleted, together
// with their folders, in TearDownTestSuite.
std::unique_ptr<QTemporaryDir> UiFixture::s_profiles;
std::unique_ptr<QTemporaryDir> UiFixture::s_empty;

namespace {

struct FixtureCopy {
    const char* source;
    const char* target;
};
// rgb_display.icc is copied five times as a.icc to e.icc, giving five distinct files with the same
// content. One target name starts with a capital letter.
const FixtureCopy kCopies[] = {
    {"rgb_display.icc", "a.icc"},         {"rgb_display.icc", "b.icc"},
    {"rgb_display.icc", "c.icc"},         {"rgb_display.icc", "d.icc"},
    {"rgb_display.icc", "e.icc"},         {"cmyk_output.icc", "cmyk_output.icc"},
    {"six_colour.icc", "six_colour.icc"}, {"grey_monitor.icc", "grey_monitor.icc"},
    {"named_rgb_n3.icc", "named_rgb_n3.icc"}, {"named_lab_empty.icc", "named_lab_empty.icc"},
    {"named_no_element.icc", "Named_no_element.icc"}, {"named_cmyk_n0.icc", "named_cmyk_n0.icc"},
};

} // namespace

void UiFixture::SetUpTestSuite()
{
    s_profiles = std::make_unique<QTemporaryDir>();
    s_empty = std::make_unique<QTemporaryDir>();
    for (const FixtureCopy& copy : kCopies) {
        const QString from = QStringLiteral(QUILLON_FIXTURE_DIR "/") + QLatin1String(copy.source);
        ASSERT_TRUE(QFile::copy(from, s_profiles->filePath(QLatin1String(copy.target)))) << copy.source;
    }
}

void UiFixture::TearDownTestSuite()
{
    s_profiles.reset();
    s_empty.reset();
}

void UiFixture::SetUp()
{
    SetCurrentLanguage(Language::English);
    // Questions are answered with m_answer, and every other kind of box returns Ok. Both the text
    // id and the whole request are recorded.
    SetBoxHook([this](const BoxRequest& request) {
        m_boxes.push_back(request.textId);
        m_requests.push_back(request);
        return request.kind == BoxKind::Question ? m_answer : QMessageBox::Ok;
    });
}

void UiFixture::TearDown()
{
    // The dialog is destroyed while the hook is still set, so any box raised during destruction is
    // still captured.
    m_dialog.reset();
    SetBoxHook({});
}

QString UiFixture::ProfileFolder()
{
    return s_profiles->path();
}

QString UiFixture::EmptyFolder()
{
    // Ends with a slash, unlike ProfileFolder.
    return s_empty->path() + u'/';
}

ProfileRecord UiFixture::Record(const std::string& name, std::uint32_t profileClass, std::uint32_t colourSpace)
{
    ProfileRecord r;
    std::strncpy(r.fileName, name.c_str(), ProfileRecord::kNameSize - 1);
    r.profileClass = profileClass;
    r.colourSpace = colourSpace;
    return r;
}

CViewerDlg& UiFixture::Open(const QString& appFolder)
{
    // An empty folder argument falls back to the run directory, with its trailing slash.
    return OpenIn(appFolder.isEmpty() ? std::string(QUILLON_RUN_DIR "/") : appFolder.toStdString());
}

CViewerDlg& UiFixture::OpenIn(const std::string& appFolder)
{
    ViewerEnvironment env;
    env.applicationFolder = appFolder;
    env.services = ColourServices({ProfileFolder().toStdString()});
    // Every call is counted. When the queue is empty, the chooser returns a default ProfileChoice.
    env.chooseProfile = [this](QWidget*, const ColourServices&) -> ProfileChoice {
        ++m_chooserCalls;
        if (m_choices.empty())
            return {};
        ProfileChoice next = m_choices.front();
        m_choices.pop_front();
        return next;
    };
    // A null builder here leaves the dialog to use its own list-building.
    env.buildNcpList = nullptr; // the real list-building under its box
    m_dialog = std::make_unique<CViewerDlg>(std::move(env));
    m_dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get(), quillon::testing::kWindowWaitMs));
    return *m_dialog;
}

std::vector<int> UiFixture::TakeBoxes()
{
    std::vector<int> boxes;
    // The swap empties m_boxes. m_requests is cleared too, so the two lists stay in step.
    boxes.swap(m_boxes);
    m_requests.clear();
    return boxes;
}

std::vector<BoxRequest> UiFixture::TakeRequests()
{
    std::vector<BoxRequest> requests;
    requests.swap(m_requests);
    m_boxes.clear();
    return requests;
}

void UiFixture::Add(const std::string& name, std::uint32_t profileClass, std::uint32_t colourSpace)
{
    // The choice is queued before the click, so the chooser hands it out when Add runs.
    QueueChoice(Record(name, profileClass, colourSpace));
    QTest::mouseClick(Child<QPushButton>("addButton"), Qt::LeftButton);
}

void UiFixture::SelectRows(const std::vector<int>& rows)
{
    auto* list = Child<QTreeView>("viewList");
    // The old selection is cleared first, so only the given rows end up selected, each as a whole
    // row.
    list->clearSelection();
    for (int row : rows)
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void UiFixture::ClickRemove()
{
    QTest::mouseClick(Child<QPushButton>("removeButton"), Qt::LeftButton);
}

std::vector<std::string> UiFixture::ListColumn(int column, int role) const
{
    const QAbstractItemModel* rows = Child<QTreeView>("viewList")->model();
    std::vector<std::string> texts;
    for (int i = 0; i < rows->rowCount(); ++i)
        texts.push_back(rows->index(i, column).data(role).toString().toStdString());
    return texts;
}

QString UiFixture::ListTitle(int column) const
{
    return Child<QTreeView>("viewList")->model()->headerData(column, Qt::Horizontal).toString();
}

int UiFixture::ListColumns() const { return Child<QTreeView>("viewList")->model()->columnCount(); }

void UiFixture::ClickCheckBox(QCheckBox* box)
{
    // Clicks 6 pixels from the left edge at mid-height, near the check indicator, instead of at
    // the centre that QTest uses by default.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

void UiFixture::Choose(QComboBox* combo, int index)
{
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is emitted by hand.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

} // namespace quillon
