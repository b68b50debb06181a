/*
 * Tests the view's save commands: a PNG of the current frame, PNGs two and four times larger
 * rendered offscreen, and a glTF binary (.glb) of the visible shapes. The fixture swaps the save
 * dialog for a lambda that records each caption, filter and suffix and returns `answer`, where an
 * empty answer acts as a cancel. A box hook records each message box's text id and informative
 * text instead of showing it. Files go to a per-process temporary folder. The tests check the
 * saved bytes against the frame or the screen, and check cancelling, failed writes, an empty
 * export, menu order, both languages and the shortcuts.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "app/MessageBoxes.h"
#include "app/Strings.h"
#include "tests/view3d/SyntheticShapes.h"
#include "tests/view3d/ViewTestSupport.h"
#include "tests/support/Waits.h"

using namespace quillon;
using namespace quillon::testing_view;
namespace fs = std::filesystem;

namespace {

// A shown view with one visible prism, a chooser that answers at once and message boxes
// recorded instead of shown.
class ViewportSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Captions, filters and reasons are compared as English text, so each test starts in
        // English whatever an earlier test left.
        SetCurrentLanguage(Language::English);
        // Answering Ok at once keeps any error box from blocking the test; the lambda captures
        // this, so TearDown must clear it.
        SetBoxHook([this](const BoxRequest& request) {
            boxes.push_back(request.textId);
            informative.push_back(request.informative);
            return QMessageBox::Ok;
        });
        // The process id keeps concurrent runs of the binary apart; removing first drops leftovers
        // from an aborted run, which CancelWritesNothingAndSaysNothing would otherwise see.
        folder = fs::temp_directory_path() / ("quillon_save_" + std::to_string(QCoreApplication::applicationPid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        view = ShownView();
        ASSERT_TRUE(view);
        slot = testing_shapes::Prism(4, 40, 20, 80);
        // The path's base name, "printer.icc", is the name GlbHoldsTheVisibleShapesOnly expects in
        // the export, so the folder part must be dropped.
        std::strcpy(slot->profile.fileName, "/some/where/printer.icc");
        ASSERT_TRUE(view->CompileShape(0, *slot, 2));
        view->Shape(0)->visible = 1;
        // The chooser result is whatever the test put in answer before triggering a save, and
        // every call is recorded as "caption|filter|suffix".
        view->SetSavePathChooser([this](QWidget*, const QString& caption, const QString& filter, const QString& suffix) {
            asked.push_back(caption + "|" + filter + "|" + suffix);
            return answer;
        });
    }
    void TearDown() override
    {
        // The view goes before the hook is cleared and the folder removed, so nothing the view
        // does on destruction reaches a fixture half torn down.
        view.reset();
        SetBoxHook({});
        fs::remove_all(folder);
    }
    QString Path(const char* name) const { return QString::fromStdString((folder / name).string()); }

    // Created in SetUp and dropped first in TearDown.
    std::unique_ptr<TestView> view;
    std::unique_ptr<ViewSlot> slot;
    fs::path folder;
    // Set before each save; cleared, it makes the chooser report a cancel.
    QString answer;
    std::vector<QString> asked;
    // Text ids of the boxes raised, in order; informative holds the matching informative texts at
    // the same positions.
    std::vector<int> boxes;
    std::vector<QString> informative;
};

// Returns up to n leading bytes of the file, fewer when it is shorter: a four-byte file "keep"
// read with n = 10 gives "keep", and a missing file gives an empty string.
std::string Head(const QString& path, std::size_t n)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), std::streamsize(n));
    return bytes.substr(0, std::size_t(in.gcount()));
}

} // namespace

TEST_F(ViewportSave, PngHoldsTheCurrentFrameAtItsSize)
{
    // Grabbed before saving, so the PNG must match the frame as it stood when the command ran.
    const QImage frame = view->grabFramebuffer();
    answer = Path("view.png");
    EXPECT_TRUE(view->SaveViewAsPng());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QString("Save view as PNG|PNG pictures (*.png)|png"));
    const QImage saved(answer);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), frame.size());
    // Both sides are converted to RGB32 so only the colours are compared, not the formats the two
    // images happen to use.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), frame.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(boxes.empty());
}

// What the screen shows has no transparency: the saved picture has none either, and a
// translucent shape's colour over the black background is stored as that colour, opaque.
TEST_F(ViewportSave, PngIsOpaqueAndTheColoursAreTheScreens)
{
    slot->naturalColours = false;
    slot->opacity = 30;
    ASSERT_TRUE(view->CompileShape(0, *slot, 0));
    // The legend adds overlay text, so the opacity check covers overlays as well as the shape.
    view->SetOption(C3DScrollView::Option::Legend, true);
    const QImage frame = view->grabFramebuffer();
    // Counts every pixel whose alpha is not 255; a single translucent one fails the test.
    EXPECT_EQ(CountWhere(frame, [](QRgb p) { return qAlpha(p) != 255; }), 0);
    EXPECT_TRUE(Near(frame.pixel(kWidth / 2, kHeight / 2), {61, 0, 0}, 1)); // 0.8 x 0.3 red over black
    answer = Path("opaque.png");
    ASSERT_TRUE(view->SaveViewAsPng());
    const QImage saved(answer);
    EXPECT_FALSE(saved.hasAlphaChannel());
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), frame.convertToFormat(QImage::Format_RGB32));
}

// For print: the same frame at two and four times the size, rendered offscreen, in the same
// colours, labels and lines grown with it; the view itself is drawn as before afterwards.
TEST_F(ViewportSave, LargerPicturesKeepTheColours)
{
    slot->naturalColours = false;
    slot->opacity = 50;
    ASSERT_TRUE(view->CompileShape(0, *slot, 1));
    // RenderImage(1) is the offscreen render at the view's own size, the base for every size and
    // count below.
    const QImage frame = view->RenderImage(1);
    const auto white = [](QRgb p) { return qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255; };
    const int whiteAtOne = CountWhere(frame, white); // "L100"
    // Fewer white pixels would make the half-to-double band below too coarse to show that text
    // grew with the scale.
    ASSERT_GT(whiteAtOne, 30);
    for (const int scale : {2, 4}) {
        SCOPED_TRACE(scale);
        answer = Path(("large" + std::to_string(scale) + ".png").c_str());
        // Only scales that have a menu action can be saved this way; the action asks the chooser,
        // so answer is set first.
        ASSERT_TRUE(view->SaveLargeViewAction(scale) != nullptr);
        view->SaveLargeViewAction(scale)->trigger();
        const QImage saved(answer);
        ASSERT_EQ(saved.size(), frame.size() * scale);
        EXPECT_FALSE(saved.hasAlphaChannel());
        EXPECT_EQ(saved.pixel(saved.width() / 2, saved.height() / 2), frame.pixel(kWidth / 2, kHeight / 2));
        const int whiteLarge = CountWhere(saved, white);
        // Text drawn scale times larger covers about scale squared times the pixels: with 40 white
        // pixels at 1, scale 2 must give between 80 and 320.
        EXPECT_GT(whiteLarge, whiteAtOne * scale * scale / 2);
        EXPECT_LT(whiteLarge, whiteAtOne * scale * scale * 2);
        // Lines as many pixels wide: the a+ half-axis at L* 0, across its middle.
        const Pixel p = Project(view->Camera(), 0.78, -0.6, 0);
        // The projected point is in pixels at scale 1, so it is multiplied by scale; asking for at
        // least scale matching pixels around it checks that the line grew in width.
        EXPECT_GE(CountNear(saved, p.x * scale, p.y * scale, 0, 0, 3 * scale, 3 * scale, {178, 0, 0}, 2), scale);
    }
    // After the large renders, scale 1 renders exactly as before, so offscreen saving leaves the
    // view's own state unchanged.
    EXPECT_EQ(view->RenderImage(1), frame);
    // Scales 0 and 5 give a null image rather than a picture.
    EXPECT_TRUE(view->RenderImage(0).isNull());
    EXPECT_TRUE(view->RenderImage(5).isNull());
    EXPECT_TRUE(boxes.empty());
}

// The saved picture beside what the display shows of the same frame, read from the screen.
TEST_F(ViewportSave, SavedPictureEqualsTheScreen)
{
    slot->opacity = 40;
    ASSERT_TRUE(view->CompileShape(0, *slot, 0));
    auto other = testing_shapes::Ball(16, 30);
    other->style = DisplayStyle::Shaded;
    ASSERT_TRUE(view->CompileShape(1, *other, 1));
    view->Shape(1)->visible = 1;
    view->SetOption(C3DScrollView::Option::Legend, true);
    view->SetOption(C3DScrollView::Option::Scale, true);
    // Waiting for frameSwapped ensures the display shows the frame with both shapes and overlays
    // before the screen is read.
    QSignalSpy swapped(view.get(), &QOpenGLWidget::frameSwapped);
    view->update();
    ASSERT_TRUE(swapped.wait(10000));
    // grabWindow(0, ...) takes screen coordinates, hence the view's top-left mapped to global.
    const QPoint at = view->mapToGlobal(QPoint(0, 0));
    const QImage screen =
        view->screen()->grabWindow(0, at.x(), at.y(), view->width(), view->height()).toImage().convertToFormat(QImage::Format_RGB32);
    answer = Path("screen.png");
    ASSERT_TRUE(view->SaveViewAsPng());
    const QImage saved = QImage(answer).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved.size(), screen.size());
    int worst = 0;
    for (int y = 0; y < saved.height(); ++y)
        for (int x = 0; x < saved.width(); ++x) {
            const QRgb a = saved.pixel(x, y), b = screen.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    // A difference of 1 per channel is allowed between the file and the display; anything more
    // means the saved colours differ from the screen's.
    EXPECT_LE(worst, 1);
}

TEST_F(ViewportSave, GlbHoldsTheVisibleShapesOnly)
{
    auto other = testing_shapes::Ball(8, 30);
    std::strcpy(other->profile.fileName, "hidden.icc");
    // Compiled into slot 1 but left not visible, so it must stay out of the export.
    ASSERT_TRUE(view->CompileShape(1, *other, 1)); // in use, not visible
    answer = Path("shapes.glb");
    EXPECT_TRUE(view->ExportShapes());
    // Every glb starts with the four bytes "glTF".
    EXPECT_EQ(Head(answer, 4), "glTF");
    const std::vector<GlbShape> shapes = view->VisibleShapes();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].name, "printer.icc");
    std::vector<std::uint8_t> expected;
    // Writing the same shapes independently gives the expected file size, so the file holds the
    // visible shapes and nothing else.
    ASSERT_TRUE(WriteShapesGlb(shapes, expected));
    EXPECT_EQ(fs::file_size(answer.toStdString()), expected.size());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ViewportSave, CancelWritesNothingAndSaysNothing)
{
    // An empty answer is the chooser's cancel: both commands return false after asking once each.
    answer.clear();
    EXPECT_FALSE(view->SaveViewAsPng());
    EXPECT_FALSE(view->ExportShapes());
    EXPECT_EQ(asked.size(), 2u);
    // The folder was emptied in SetUp, so any file here came from a cancelled command.
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ViewportSave, UnwritableTargetsGiveAnErrorBoxAndLeaveFilesAsTheyWere)
{
    // Root may write anywhere, so the unwritable targets are ones no one can write.
    std::ofstream(folder / "file") << "keep";
    struct Case {
        QString path;
        bool png;
        int box;
        const char* reason; // the system's words, under the message with the path
    };
    // Box 2047 is the picture error and 2048 the mesh error, whose texts
    // ContextMenuAndShortcutsInBothLanguages checks; the reason is the system's or Qt's wording.
    const Case cases[] = {
        {Path("no_such_folder/view.png"), true, 2047, "No such file or directory"},
        {Path("file/view.png"), true, 2047, "Not a directory"},
        {QString::fromStdString(folder.string()), true, 2047, "Filename refers to a directory"}, // a folder (Qt's words)
        {Path("no_such_folder/shapes.glb"), false, 2048, "No such file or directory"},
        {QString::fromStdString(folder.string()), false, 2048, "Filename refers to a directory"},
    };
    for (const auto& c : cases) {
        boxes.clear();
        informative.clear();
        answer = c.path;
        EXPECT_FALSE(c.png ? view->SaveViewAsPng() : view->ExportShapes()) << c.path.toStdString();
        EXPECT_EQ(boxes, std::vector<int>{c.box});
        ASSERT_EQ(informative.size(), 1u);
        // The informative text is the chosen path, a newline, then "Reason: " and the reason with
        // a full stop.
        EXPECT_EQ(informative[0].toStdString(), c.path.toStdString() + "\nReason: " + c.reason + ".");
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    // Only the file written before the cases remains: a failed save leaves neither a temporary nor
    // a partial file behind.
    EXPECT_EQ(left, std::vector<std::string>{"file"}) << "no temporary or partial file";
    EXPECT_EQ(Head(Path("file"), 10), "keep");
}

TEST_F(ViewportSave, NothingVisibleToExportSaysSoWithoutAsking)
{
    // With the only compiled shape hidden, nothing is visible to export.
    view->Shape(0)->visible = 0;
    answer = Path("shapes.glb");
    EXPECT_FALSE(view->ExportShapes());
    EXPECT_TRUE(asked.empty());
    // Box 2049 is raised before the chooser is asked, so asked stays empty and no file appears.
    EXPECT_EQ(boxes, std::vector<int>{2049});
    EXPECT_FALSE(fs::exists(answer.toStdString()));
}

TEST_F(ViewportSave, ContextMenuAndShortcutsInBothLanguages)
{
    struct Case {
        Language language;
        const char* save;
        const char* exportText;
        const char* cannotPicture;
        const char* cannotMesh;
    };
    const Case cases[] = {
        {Language::English, "Save view as PNG...", "Export shapes...", "Unable to write the picture file.",
         "Unable to write the mesh file."},
        {Language::French, "Enregistrer la vue en PNG...", "Exporter les formes...",
         "Le fichier image n'a pu être écrit.", "Le fichier de maillage n'a pu être écrit."},
    };
    for (const auto& c : cases) {
        SetCurrentLanguage(c.language);
        // Built after the language is switched, so its action texts come from that language.
        C3DScrollView fresh;
        // With ActionsContextMenu, the widget's action list is the menu, so positions in actions()
        // are menu positions.
        EXPECT_EQ(fresh.contextMenuPolicy(), Qt::ActionsContextMenu);
        // The save commands come first in the menu; the view's choices follow them.
        ASSERT_GE(fresh.actions().size(), 4);
        EXPECT_EQ(fresh.actions()[0], fresh.SaveViewAction());
        EXPECT_EQ(fresh.actions()[3], fresh.ExportShapesAction());
        EXPECT_EQ(fresh.SaveViewAction()->text(), QString::fromUtf8(c.save));
        EXPECT_EQ(fresh.ExportShapesAction()->text(), QString::fromUtf8(c.exportText));
        EXPECT_EQ(LoadText(2047), QString::fromUtf8(c.cannotPicture));
        EXPECT_EQ(LoadText(2048), QString::fromUtf8(c.cannotMesh));
    }
    // The shortcut checks below compare nothing by language, but the remaining tests expect
    // English.
    SetCurrentLanguage(Language::English);

    answer = Path("key.png");
    view->activateWindow();
    // Key events reach the view's shortcuts only once its window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), quillon::testing::kWindowWaitMs));
    // Ctrl+S runs Save view as PNG through the chooser, which returns the answer set just above.
    QTest::keyClick(view.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(fs::exists(answer.toStdString()));
    answer = Path("key.glb");
    // Ctrl+Shift+S runs Export shapes; the glb magic shows a mesh file, not a picture, was
    // written.
    QTest::keyClick(view.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Head(answer, 4), "glTF");
}
