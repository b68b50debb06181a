// Profile files dropped on the shown main window: real drag-enter and drop events, carrying
// file URLs, sent to the viewport (the drop reaches the window through its parents); and
// files picked with Browse..., which take the same road after the dialog.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <QUrl>

#include "tests/ui/UiFixture.h"
#include "profiles/ProfileFile.h"
#include "resources/StringIds.h"
#include "view3d/C3DScrollView.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

using Names = std::vector<std::string>;
using Ids = std::vector<int>;

// Fixture that fills a temporary folder with good, broken and unusual files and then drags them
// onto the dialog's viewport. Tests can name a file either by its bare name in that folder or by
// an absolute path.
class DropTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // Every file that SetUp creates lives in this folder, so the fixture cannot go on without
        // it.
        ASSERT_TRUE(m_drops.isValid());
        const auto copy = [this](const char* fixture, const char* name) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLON_FIXTURE_DIR "/") + QLatin1String(fixture),
                                    m_drops.filePath(QLatin1String(name))))
                << fixture;
        };
        // Eight copies of one RGB profile under different names serve the order, letter-case and
        // list-limit cases.
        for (const char* name : {"X.icc", "x.icc", "Upper.ICM", "p1.icc", "p2.icc", "p3.icc", "p4.icc", "p5.icc"})
            copy("rgb_display.icc", name);
        copy("cmyk_output.icc", "press.icm");
        copy("device_link.icc", "link.icc");
        copy("lab_abstract.icc", "lab.icc");
        copy("grey_monitor.icc", "grey.icc");
        copy("named_rgb_n3.icc", "named.icc");
        // The folder has a profile extension so that it gets past the extension filter and is
        // refused only when it is loaded.
        fs::create_directory(Path("folder.icc"));
        // A text file with a profile extension reaches the loader and fails there with "not an ICC
        // profile".
        std::ofstream(Path("notes.icc")) << "Not a profile, only some text.\n";
        std::ofstream(Path("notes.txt")) << "Not a profile either.\n";
        copy("rgb_display.icc", "huge.icc");
        // Resizing to 2 << 30 bytes gives 2 GiB, well over the 64 MB size that the refusal reason
        // names.
        fs::resize_file(Path("huge.icc"), std::uintmax_t(2) << 30); // sparse: costs no disk
        // A named pipe would block a plain read; it is expected to be refused as "not a regular
        // file".
        ASSERT_EQ(mkfifo(Path("pipe.icc").c_str(), 0600), 0);
        copy("rgb_display.icc", "locked.icc");
        // With no permissions the file cannot be opened, except by root, which DropCases skips.
        fs::permissions(Path("locked.icc"), fs::perms::none);
        // The link points at the catalogue's a.icc, so a drop through the link must be caught as a
        // duplicate of the listed profile.
        fs::create_symlink(ProfileFolder().toStdString() + "/a.icc", Path("link_to_a.icc"));
    }

    // Turns a bare name into a full path inside the temporary drop folder.
    std::string Path(const std::string& name) const { return m_drops.filePath(QString::fromStdString(name)).toStdString(); }

    // Drags the files over the window and drops them; false when the window refused the drag.
    bool Drop(const Names& files)
    {
        // A name that starts with '/' is used as it stands; any other name is resolved inside the
        // drop folder.
        QList<QUrl> urls;
        for (const std::string& file : files)
            urls << QUrl::fromLocalFile(QString::fromStdString(file.front() == '/' ? file : Path(file)));
        QMimeData data;
        data.setUrls(urls);
        QWidget* target = m_dialog->Viewport();
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // A refused drag-enter means no drop is ever sent, just as a real drag would not be.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        // The files are added once the drop has returned.
        QCoreApplication::sendPostedEvents(m_dialog.get(), QEvent::MetaCall);
        return drop.isAccepted();
    }

    void ClickAdd() { QTest::mouseClick(Child<QPushButton>("addButton"), Qt::LeftButton); }

    // Column 1 holds the file names; its tooltip holds each row's full path.
    std::vector<std::string> Tooltips() const { return ListColumn(1, Qt::ToolTipRole); }

    QTemporaryDir m_drops;
};

struct DropCase {
    const char* title;
    Names catalogueAdds; // added through the add-profile dialog first
    Names dropped;       // in the drop's order; bare names live in the test's drop folder
    Names listed;        // column 1 afterwards
    Ids boxes;           // every message box, in order
    // Set for cases whose failure comes from file permissions, which root ignores.
    bool needsPermissions = false;
    const char* reason = nullptr; // said under each box, after the file's path
};

// Lets gtest name a failing parameter by its title alone instead of dumping the whole struct.
void PrintTo(const DropCase& c, std::ostream* os)
{
    *os << c.title;
}

class DropCases : public DropTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropCases, ListAndMessages)
{
    const DropCase& c = GetParam();
    // Running as root would open locked.icc, so such cases are skipped rather than failed.
    if (c.needsPermissions && geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind root";
    Open();
    for (const std::string& name : c.catalogueAdds)
        Add(name);
    // The boxes raised by the catalogue adds are cleared, so only the drop's own boxes are
    // compared.
    TakeBoxes();
    ASSERT_TRUE(Drop(c.dropped));
    EXPECT_EQ(ListColumn(1), c.listed);
    const std::vector<BoxRequest> requests = TakeRequests();
    Ids boxes;
    for (const BoxRequest& request : requests)
        boxes.push_back(request.textId);
    EXPECT_EQ(boxes, c.boxes);
    // The specified text stays the box's text; which file and why come under it (the first
    // box says why, a second one only sums it up).
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const BoxRequest& request = requests[i];
        const std::string informative = request.informative.toStdString();
        // A box's text is always exactly the string loaded for its id; all detail goes into the
        // informative text.
        EXPECT_EQ(request.text, LoadText(request.textId));
        bool named = false;
        for (const std::string& file : c.dropped)
            named = named || informative.find(file.front() == '/' ? file : Path(file)) != std::string::npos;
        EXPECT_TRUE(named) << informative;
        // Only the first box may carry the reason; any later box, such as the build failure after
        // a refused profile, must not say "Reason".
        if (i == 0 && c.reason)
            EXPECT_NE(informative.find(c.reason), std::string::npos) << informative;
        else
            EXPECT_EQ(informative.find("Reason"), std::string::npos) << informative;
    }
    // The dialog's slots, its solids and the listed rows must all agree in number after the drop.
    EXPECT_EQ(m_dialog->SlotCount(), int(c.listed.size()));
    EXPECT_EQ(int(m_dialog->Solids().size()), m_dialog->SlotCount());
    // A profile without a device gamut is refused before its slot is touched: no build starts.
    if (c.listed.empty() && !c.boxes.empty() && c.boxes.front() == ids::kCannotUseProfile) {
        // Slot 0 was never filled, so its file name is empty and its grid size is 0.
        EXPECT_STREQ(m_dialog->Slot(0).profile.fileName, "");
        EXPECT_EQ(m_dialog->Slot(0).shape.gridSize, 0);
    }
}

// 5 + 150 + 1 + 150 + 4 gives a 310-character path; the file never exists, because it is refused
// on its path alone.
const std::string kLong = "/tmp/" + std::string(150, 'd') + "/" + std::string(150, 'f') + ".icc";

// In OverflowWarnsOnce the list already holds a.icc, so p1 to p3 fill it to four entries, and p4
// and p5 share one warning box.
const DropCase kDropCases[] = {
    {"OneFile", {}, {"X.icc"}, {"X.icc"}, {}},
    {"SeveralInOrderAnyCase", {}, {"press.icm", "Upper.ICM", "X.icc"}, {"press.icm", "Upper.ICM", "X.icc"}, {}},
    {"NamesDifferingInCaseAreTwoFiles", {}, {"X.icc", "x.icc"}, {"X.icc", "x.icc"}, {}},
    {"SamePathTwice", {}, {"X.icc", "X.icc"}, {"X.icc"}, {ids::kAlreadyInList}},
    {"ListedProfileThroughALink", {"a.icc"}, {"link_to_a.icc"}, {"a.icc"}, {ids::kAlreadyInList}},
    {"OverflowWarnsOnce", {"a.icc"}, {"p1.icc", "p2.icc", "p3.icc", "p4.icc", "p5.icc"},
     {"a.icc", "p1.icc", "p2.icc", "p3.icc"}, {ids::kMaxProfilesReached}},
    {"FailureDoesNotStopTheRest", {}, {"notes.icc", "X.icc"}, {"X.icc"}, {ids::kCannotLoadProfile}, false,
     "Reason: not an ICC profile."},
    {"Directory", {}, {"folder.icc"}, {}, {ids::kCannotLoadProfile}, false, "Reason: a folder, not a file."},
    {"Missing", {}, {"gone.icc"}, {}, {ids::kCannotLoadProfile}, false, "Reason: no such file."},
    {"Unreadable", {}, {"locked.icc"}, {}, {ids::kCannotLoadProfile}, true, "Reason: permission denied."},
    {"TwoGigabytes", {}, {"huge.icc"}, {}, {ids::kCannotLoadProfile}, false, "Reason: larger than 64 MB."},
    {"Fifo", {}, {"pipe.icc"}, {}, {ids::kCannotLoadProfile}, false, "Reason: not a regular file."},
    {"Text", {}, {"notes.icc"}, {}, {ids::kCannotLoadProfile}, false, "Reason: not an ICC profile."},
    {"PathTooLong", {}, {kLong}, {}, {ids::kPathTooLong}},
    // The first box says why; the second only sums it up.
    {"DeviceLink", {}, {"link.icc"}, {}, {ids::kCannotUseProfile, ids::kCannotBuildShape}, false,
     "Reason: not a device profile."},
    {"LabAbstract", {}, {"lab.icc"}, {}, {ids::kCannotUseProfile, ids::kCannotBuildShape}, false,
     "Reason: not a device profile."},
    {"NamedColour", {}, {"named.icc"}, {}, {ids::kCannotUseProfile, ids::kCannotBuildShape}, false,
     "Reason: not a device profile."},
    {"Grey", {}, {"grey.icc"}, {}, {ids::kUnsupportedColourSpace, ids::kCannotBuildShape}},
};

// Each instance is named after its case title, so a failure names the case.
INSTANTIATE_TEST_SUITE_P(Cases, DropCases, ::testing::ValuesIn(kDropCases),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(DropTest, ListedProfileByItsPathIsADuplicate)
{
    Open();
    Add("a.icc");
    TakeBoxes();
    // The absolute path of the catalogue's a.icc counts as the same profile that was added by
    // name.
    ASSERT_TRUE(Drop({ProfileFolder().toStdString() + "/a.icc"}));
    EXPECT_EQ(ListColumn(1), (Names{"a.icc"}));
    EXPECT_EQ(TakeBoxes(), (Ids{ids::kAlreadyInList}));
}

// The reverse order: a dropped path first, then the same profile chosen from the catalogue, which
// is refused as a duplicate.
TEST_F(DropTest, CatalogueNameAfterItsPathIsADuplicate)
{
    Open();
    ASSERT_TRUE(Drop({ProfileFolder().toStdString() + "/b.icc"}));
    Add("b.icc");
    EXPECT_EQ(ListColumn(1), (Names{"b.icc"}));
    EXPECT_EQ(TakeBoxes(), (Ids{ids::kAlreadyInList}));
}

TEST_F(DropTest, RowsShowTheirFullPathAsTooltip)
{
    Open();
    Add("a.icc");
    ASSERT_TRUE(Drop({"X.icc", "x.icc"}));
    // The catalogue row shows its profile-folder path, and dropped rows show their drop-folder
    // paths.
    EXPECT_EQ(Tooltips(), (Names{ProfileFolder().toStdString() + "/a.icc", Path("X.icc"), Path("x.icc")}));
    // Rows that move up keep their own path.
    SelectRows({0});
    // After row 0 is removed, the two dropped rows shift up and each keeps the tooltip of its own
    // path.
    ClickRemove();
    EXPECT_EQ(Tooltips(), (Names{Path("X.icc"), Path("x.icc")}));
}

// A browsed file takes the same road from the duplicate test on.
TEST_F(DropTest, BrowsedFilesMeetTheSameChecks)
{
    Open();
    Add("a.icc");
    TakeBoxes();
    struct Case {
        std::string path;
        Ids boxes;
    };
    const Case cases[] = {
        {ProfileFolder().toStdString() + "/a.icc", {ids::kAlreadyInList}},
        {Path("link.icc"), {ids::kCannotUseProfile, ids::kCannotBuildShape}},
        {Path("grey.icc"), {ids::kUnsupportedColourSpace, ids::kCannotBuildShape}},
        {Path("huge.icc"), {ids::kCannotLoadProfile}},
        {Path("folder.icc"), {ids::kCannotLoadProfile}},
    };
    for (const Case& c : cases) {
        ProfileRecord record;
        // A record can be built even for a folder or a huge file; they are refused later, on the
        // same road a drop takes.
        ASSERT_EQ(RecordForProfileFile(c.path, record), FileRecordResult::Ok) << c.path;
        QueueChoice(record);
        ClickAdd();
        EXPECT_EQ(TakeBoxes(), c.boxes) << c.path;
        // No refused choice may change the list, which still holds only a.icc.
        EXPECT_EQ(ListColumn(1), (Names{"a.icc"})) << c.path;
    }
    ProfileRecord record;
    ASSERT_EQ(RecordForProfileFile(Path("x.icc"), record), FileRecordResult::Ok);
    QueueChoice(record);
    ClickAdd();
    EXPECT_EQ(ListColumn(1), (Names{"a.icc", "x.icc"}));
    // The accepted browsed file is listed by name, and its tooltip gives its full path.
    EXPECT_EQ(Tooltips().back(), Path("x.icc"));
}

TEST_F(DropTest, OnlyProfileFilesAreTaken)
{
    Open();
    EXPECT_FALSE(Drop({"notes.txt"})); // the drag is refused: nothing to add
    QMimeData text;
    text.setText(QStringLiteral("X.icc"));
    // Plain text that only looks like a file name is not a URL, so it gives no files.
    EXPECT_TRUE(CViewerDlg::DroppedProfileFiles(&text).empty());
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.org/X.icc"))});
    // Only local files count; a remote URL gives nothing to add.
    EXPECT_TRUE(CViewerDlg::DroppedProfileFiles(&remote).empty());

    // Other files in the same drop are left out, the profile files added.
    ASSERT_TRUE(Drop({"notes.txt", "X.icc"}));
    EXPECT_EQ(ListColumn(1), (Names{"X.icc"}));
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(DropTest, FullListRefusesEveryDroppedFileWithOneWarning)
{
    Open();
    for (const char* name : {"a.icc", "b.icc", "c.icc", "d.icc"})
        Add(name);
    TakeBoxes();
    ASSERT_TRUE(Drop({"X.icc", "x.icc", "Upper.ICM"}));
    // Three files dropped on a full list of four give one limit warning, not three.
    EXPECT_EQ(TakeBoxes(), (Ids{ids::kMaxProfilesReached}));
    EXPECT_EQ(ListColumn(1), (Names{"a.icc", "b.icc", "c.icc", "d.icc"}));
}

// Many files of which most cannot be used: one box, naming each refused file and why; the
// usable ones are added all the same.
TEST_F(DropTest, ManyRefusedFilesEndInOneSummary)
{
    Open();
    Names dropped;
    for (int i = 0; i < 30; ++i) {
        const std::string name = "bad" + std::to_string(i) + ".icc";
        std::ofstream(Path(name)) << "Not a profile " << i << "\n";
        dropped.push_back(name);
    }
    // X.icc goes in at position 7, so 33 files are dropped, 32 are refused, and only X.icc is
    // listed.
    dropped.insert(dropped.begin() + 7, "X.icc");
    dropped.push_back("folder.icc");
    dropped.push_back("grey.icc");
    ASSERT_TRUE(Drop(dropped));
    EXPECT_EQ(ListColumn(1), (Names{"X.icc"}));
    const std::vector<BoxRequest> boxes = TakeRequests();
    ASSERT_EQ(boxes.size(), 1u);
    const BoxRequest& summary = boxes.front();
    EXPECT_EQ(summary.kind, BoxKind::Error);
    EXPECT_EQ(summary.textId, 2100);
    EXPECT_EQ(summary.text, "32 of the 33 files could not be added to the view list.");
    // Under the message the first names and reasons; behind Show Details every path with its
    // message and reason.
    const QStringList shown = summary.informative.split(u'\n');
    // Ten lines for the first ten refusals, bad0 to bad9, then one line for the other 32 − 10 =
    // 22.
    ASSERT_EQ(shown.size(), 11);
    EXPECT_EQ(shown[0], "bad0.icc: not an ICC profile");
    EXPECT_EQ(shown[9], "bad9.icc: not an ICC profile");
    EXPECT_EQ(shown[10], "And 22 more: see the details.");
    const QStringList all = summary.details.split(u'\n');
    // The details list all 32 refusals in drop order, each with its full path.
    ASSERT_EQ(all.size(), 32);
    EXPECT_EQ(all[0], QString::fromStdString(Path("bad0.icc") + ": Unable to load selected profile. (not an ICC profile)"));
    EXPECT_EQ(all[29], QString::fromStdString(Path("bad29.icc") + ": Unable to load selected profile. (not an ICC profile)"));
    EXPECT_EQ(all[30], QString::fromStdString(Path("folder.icc") + ": Unable to load selected profile. (a folder, not a file)"));
    // The unsupported colour space has no reason in brackets, just as its box in the single-file
    // case has no reason.
    EXPECT_EQ(all[31], QString::fromStdString(Path("grey.icc") + ": Unsupported color space."));
}

// Of several files, what was refused comes in one box whatever the reasons: the files past
// the limit of four each get their line there too.
TEST_F(DropTest, SeveralRefusalsOfEveryKindInOneSummary)
{
    Open();
    Add("a.icc");
    TakeBoxes();
    ASSERT_TRUE(Drop({"link.icc", "X.icc", ProfileFolder().toStdString() + "/a.icc", "p1.icc", "p2.icc", "p3.icc",
                      "p4.icc", kLong}));
    // a.icc plus X, p1 and p2 make four; p3, p4 and the long path then meet the limit.
    EXPECT_EQ(ListColumn(1), (Names{"a.icc", "X.icc", "p1.icc", "p2.icc"}));
    const std::vector<BoxRequest> boxes = TakeRequests();
    ASSERT_EQ(boxes.size(), 1u);
    // Five refusals out of eight: the device link, the duplicate a.icc and the three files past
    // the limit.
    EXPECT_EQ(boxes[0].text, "5 of the 8 files could not be added to the view list.");
    const QString limit = LoadText(ids::kMaxProfilesReached);
    // The long path is refused for the limit and not for its length, and its line shows only its
    // last component.
    const QString longName = QString::fromStdString(kLong.substr(kLong.rfind('/') + 1));
    EXPECT_EQ(boxes[0].informative.split(u'\n'),
              (QStringList{"link.icc: not a device profile", "a.icc: That profile is already in the view list.",
                           "p3.icc: " + limit, "p4.icc: " + limit, longName + ": " + limit}));
    // The details give full paths, and the catalogue file appears under its profile-folder path.
    EXPECT_EQ(boxes[0].details.split(u'\n'),
              (QStringList{QString::fromStdString(Path("link.icc") +
                                                  ": Unable to use the selected profile. (not a device profile)"),
                           ProfileFolder() + "/a.icc: That profile is already in the view list.",
                           QString::fromStdString(Path("p3.icc")) + ": " + limit,
                           QString::fromStdString(Path("p4.icc")) + ": " + limit,
                           QString::fromStdString(kLong) + ": " + limit}));
}

// A name whose bytes are not UTF-8 reaches the file system as those bytes: the URI list is
// decoded byte by byte, as Browse and the catalogue keep names.
TEST_F(DropTest, NamesThatAreNotUtf8KeepTheirBytes)
{
    // The bytes themselves: a QString would have replaced them.
    const std::string path = m_drops.path().toStdString() + "/bad\xFF\xFEname.icc";
    // The std::string path passes its bytes to the file system unchanged, so the file exists under
    // exactly those bytes.
    ASSERT_TRUE(fs::copy_file(QUILLON_FIXTURE_DIR "/rgb_display.icc", path));
    const QByteArray folder = QUrl::fromLocalFile(m_drops.path()).toEncoded();
    QMimeData data;
    // The percent escapes are written straight into the URI list, which a QUrl built from a
    // QString could not do.
    data.setData(QStringLiteral("text/uri-list"), folder + "/bad%FF%FEname.icc\r\n");
    const std::vector<std::string> paths = CViewerDlg::DroppedProfileFiles(&data);
    ASSERT_EQ(paths, (Names{path}));
    // The drag and drop are sent by hand with the raw MIME data, because the Drop helper would
    // rebuild the URLs from QStrings.
    Open();
    QWidget* target = m_dialog->Viewport();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QCoreApplication::sendPostedEvents(m_dialog.get(), QEvent::MetaCall);
    EXPECT_TRUE(TakeBoxes().empty());
    ASSERT_EQ(m_dialog->SlotCount(), 1);
    // The slot's file name must match the original bytes exactly.
    EXPECT_STREQ(m_dialog->Slot(0).profile.fileName, path.c_str());
}

// Percent escapes are decoded byte by byte without any character-set check, and an escape that is
// not valid hexadecimal stays as literal text. Comment and blank lines are skipped, "." and ".."
// segments are resolved and cannot climb above the root, and repeated slashes collapse. A query or
// fragment is dropped, and a trailing slash is removed. An encoded NUL, a host other than
// localhost, a non-file scheme or a relative file URL all give no path.
TEST(DroppedFiles, UriListsAsFileManagersWriteThem)
{
    const struct {
        const char* list;
        Names paths;
    } cases[] = {
        {"file:///tmp/a%20b.ICC\r\n", {"/tmp/a b.ICC"}},
        {"file://localhost/x.icm", {"/x.icm"}},
        {"file:/x.icc", {"/x.icc"}},
        {"# a comment\r\nfile:///one.icc\r\n\r\nfile:///two.icc", {"/one.icc", "/two.icc"}},
        {"file:///a/./b/../c.icc", {"/a/c.icc"}},
        {"file:///a//b.icc?x=1#y", {"/a/b.icc"}},
        {"file:///caf%C3%A9.icc", {"/caf\xC3\xA9.icc"}},
        {"file:///lat%e9.icc", {"/lat\xE9.icc"}},
        {"file:///%2e%2e/up.icc", {"/up.icc"}},
        {"file:///bad%zz.icc", {"/bad%zz.icc"}},
        {"file:///nul%00.icc", {}},
        {"file://elsewhere.example/x.icc", {}},
        {"https://example.org/x.icc", {}},
        {"file:///notes.txt\r\nfile:///folder.icc/", {"/folder.icc"}}, // the load says it is a folder
        {"file:relative.icc", {}},
    };
    for (const auto& c : cases) {
        QMimeData data;
        data.setData(QStringLiteral("text/uri-list"), QByteArray(c.list));
        EXPECT_EQ(CViewerDlg::DroppedProfileFiles(&data), c.paths) << c.list;
    }
}

// Several files chosen at once with Browse...: the same road and the same single summary.
TEST_F(DropTest, SeveralBrowsedFilesEndInOneSummary)
{
    Open();
    // The three paths stand for one multiple selection in the Browse dialog, which ClickAdd then
    // takes up.
    QueueBrowsedFiles({Path("notes.icc"), Path("X.icc"), Path("pipe.icc")});
    ClickAdd();
    EXPECT_EQ(ListColumn(1), (Names{"X.icc"}));
    const std::vector<BoxRequest> boxes = TakeRequests();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].textId, 2100);
    // The usable X.icc is added, and only the two refused files appear in the summary, in the
    // order they were chosen.
    EXPECT_EQ(boxes[0].informative.split(u'\n'), (QStringList{"notes.icc: not an ICC profile", "pipe.icc: not a regular file"}));
    EXPECT_EQ(boxes[0].details.split(u'\n'),
              (QStringList{QString::fromStdString(Path("notes.icc") + ": Unable to load selected profile. (not an ICC profile)"),
                           QString::fromStdString(Path("pipe.icc") + ": Unable to load selected profile. (not a regular file)")}));
}

// French: the summary, its lines and the reasons.
TEST_F(DropTest, SummaryInFrench)
{
    SetCurrentLanguage(Language::French);
    Open();
    ASSERT_TRUE(Drop({"notes.icc", "folder.icc"}));
    const std::vector<BoxRequest> boxes = TakeRequests();
    // The language is set back before any assertion, so a failing ASSERT cannot leave French in
    // place for later tests.
    SetCurrentLanguage(Language::English);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Erreur");
    EXPECT_EQ(boxes[0].text, QString::fromUtf8("2 des 2 fichiers n'ont pu être ajoutés à la liste des profils affichés."));
    // The French lines put a space before the colon, in both the short list and the details.
    EXPECT_EQ(boxes[0].informative.split(u'\n'),
              (QStringList{"notes.icc : pas un profil ICC", "folder.icc : un dossier, pas un fichier"}));
    EXPECT_EQ(boxes[0].details.split(u'\n'),
              (QStringList{QString::fromStdString(Path("notes.icc")) +
                               QString::fromUtf8(" : Le profil sélectionné n'a pu être chargé en mémoire. (pas un profil ICC)"),
                           QString::fromStdString(Path("folder.icc")) +
                               QString::fromUtf8(" : Le profil sélectionné n'a pu être chargé en mémoire. (un dossier, pas un fichier)")}));
}

} // namespace
} // namespace quillon
