// The README's pictures of the window, taken from the real window with the installed
// profiles; runs only when QUILLON_SCREENSHOT_DIR names a folder to write them to.
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QImage>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include "tests/ui/UiFixture.h"
#include "ui/OpacityTrackBar.h"
#include "view3d/C3DScrollView.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

const char* const kProfiles[] = {"/usr/share/color/icc/sRGB.icc", "/usr/share/color/icc/ghostscript/a98.icc",
                                 "/usr/share/color/icc/ghostscript/default_cmyk.icc",
                                 "/usr/share/color/icc/ghostscript/rommrgb.icc"};

class Screenshots : public UiFixture {
protected:
    // The base SetUp runs first, so the English language and the box hook are in place even when
    // the test is then skipped.
    void SetUp() override
    {
        UiFixture::SetUp();
        // qgetenv gives an empty array both when the variable is unset and when it is set to
        // nothing, and either case skips.
        const QByteArray dir = qgetenv("QUILLON_SCREENSHOT_DIR");
        if (dir.isEmpty())
            GTEST_SKIP() << "QUILLON_SCREENSHOT_DIR not set";
        m_dir = QString::fromLocal8Bit(dir);
        for (const char* profile : kProfiles)
            if (!fs::exists(profile))
                GTEST_SKIP() << profile << " not installed";
    }

    // Polls the event loop for up to 60 seconds until all four shapes have been built. The shapes
    // are added while the dialog is already running.
    void OpenWithProfiles()
    {
        Open();
        std::vector<std::string> files(std::begin(kProfiles), std::end(kProfiles));
        m_dialog->AddFilesWhenRunning(files);
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_dialog->SlotCount() == 4; }, 60000));
    }

    // Object names are "style" plus a 1-based row number. The rows are the slots in the order they
    // were added.
    void Style(int row, int style) { Choose(Child<QComboBox>(("style" + std::to_string(row)).c_str()), style); }
    void Solid(int row) { QTest::mouseClick(Child<QRadioButton>(("solidRadio" + std::to_string(row)).c_str()), Qt::LeftButton); }
    void Opacity(int row, int percent)
    {
        // The value is set before mouseReleased is emitted, so whatever reacts to the release
        // reads the new percentage.
        auto* bar = Child<COpacityTrackBar>(("opacity" + std::to_string(row)).c_str());
        bar->setValue(percent);
        emit bar->mouseReleased();
    }
    // Only switches the option on. No call here switches one off.
    void Option(C3DScrollView::Option option) { m_dialog->Viewport()->SetOption(option, true); }

    // What the screen shows of a widget, read back from the display.
    static QImage ScreenOf(QWidget* widget)
    {
        // Grabs the screen region under the widget in global coordinates, so the result is what
        // the display actually shows, including anything drawn over it.
        const QPoint at = widget->mapToGlobal(QPoint(0, 0));
        return widget->screen()->grabWindow(0, at.x(), at.y(), widget->width(), widget->height()).toImage();
    }
    void WaitForFrame()
    {
        // The spy is attached before update() is requested so that the frameSwapped signal is not
        // missed. Up to 10 seconds are allowed.
        QSignalSpy swapped(m_dialog->Viewport(), &QOpenGLWidget::frameSwapped);
        m_dialog->Viewport()->update();
        ASSERT_TRUE(swapped.wait(10000));
        // Lets queued events settle after the swap and before the screen is grabbed.
        QApplication::processEvents();
    }
    void Save(const QImage& image, const char* name) { ASSERT_TRUE(image.save(m_dir + "/" + name)); }

    QString m_dir;
};

TEST_F(Screenshots, StylesLegendAndScale)
{
    OpenWithProfiles();
    // A fixed window size keeps the pictures the same size from run to run.
    m_dialog->resize(1180, 760);
    for (int row = 1; row <= 4; ++row) {
        Solid(row);
        Opacity(row, 60);
    }
    for (int row = 1; row <= 4; ++row)
        Style(row, 1);
    Option(C3DScrollView::Option::Legend);
    Option(C3DScrollView::Option::Scale);
    // Fitting runs after Legend and Scale are turned on, so the fit takes them into account.
    m_dialog->Viewport()->FitToView();
    WaitForFrame();
    Save(ScreenOf(m_dialog->Viewport()), "shaded-solid-60.png");

    for (int row = 1; row <= 4; ++row)
        Style(row, 2);
    WaitForFrame();
    Save(ScreenOf(m_dialog->Viewport()), "wireframe-solid-60.png");

    // The two larger RGB gamuts as wireframes round the two others shaded: all four forms.
    Style(1, 1);
    // Rows 2 and 4 keep style 2 from the previous step.
    Style(3, 1);
    WaitForFrame();
    Save(ScreenOf(m_dialog->Viewport()), "mixed-solid-60.png");

    // Own colours, shaded, one wireframe: the forms in their natural colours.
    for (int row = 1; row <= 4; ++row) {
        // Worked case: rows 1 to 3 get opacity 60 and style 1, while row 4 gets opacity 100 and
        // style 2.
        QTest::mouseClick(Child<QRadioButton>(("naturalRadio" + std::to_string(row)).c_str()), Qt::LeftButton);
        Opacity(row, row == 4 ? 100 : 60);
        Style(row, row == 4 ? 2 : 1);
    }
    WaitForFrame();
    Save(ScreenOf(m_dialog->Viewport()), "shaded-natural.png");
}

// Clicking the visible boxes of rows 2 to 4 toggles them, which leaves only row 1 drawn.
TEST_F(Screenshots, OneShadedShape)
{
    OpenWithProfiles();
    for (int row = 2; row <= 4; ++row)
        ClickCheckBox(Child<QCheckBox>(("visible" + std::to_string(row)).c_str()));
    Style(1, 1);
    WaitForFrame();
    Save(ScreenOf(m_dialog->Viewport()), "debug-shaded.png");
    Solid(1);
    WaitForFrame();
    Save(ScreenOf(m_dialog->Viewport()), "debug-shaded-solid.png");
}

// Hides rows 3 and 4, so only the first two shapes are drawn. Row 1 is drawn solid at 30%, so the
// touching surfaces show through it.
TEST_F(Screenshots, TouchingSurfaces)
{
    OpenWithProfiles();
    for (int row = 3; row <= 4; ++row)
        ClickCheckBox(Child<QCheckBox>(("visible" + std::to_string(row)).c_str()));
    Solid(1);
    Opacity(1, 30);
    m_dialog->Viewport()->FitToView();
    WaitForFrame();
    Save(ScreenOf(m_dialog->Viewport()), "debug-touching.png");
}

TEST_F(Screenshots, WindowOnTheScreen)
{
    OpenWithProfiles();
    // Picks entries by index and by name. named_rgb_n3.icc is one of the copies in the fixture's
    // profile folder.
    Choose(Child<QComboBox>("format"), 2);
    auto* profiles = Child<QComboBox>("ncpProfile");
    Choose(profiles, profiles->findText("named_rgb_n3.icc"));
    Choose(Child<QComboBox>("ncpColour"), 1);
    WaitForFrame();
    const QRect frame = m_dialog->frameGeometry();
    // Grabs the whole screen rather than just the window. The printed sizes record where the
    // window lay on that screen.
    Save(m_dialog->screen()->grabWindow(0).toImage(), "window-on-screen.png");
    std::printf("screen %dx%d, window frame %dx%d at %d,%d, viewport %dx%d\n", m_dialog->screen()->size().width(),
                m_dialog->screen()->size().height(), frame.width(), frame.height(), frame.x(), frame.y(),
                m_dialog->Viewport()->width(), m_dialog->Viewport()->height());
}

TEST_F(Screenshots, SavedPictureBesideTheScreen)
{
    OpenWithProfiles();
    for (int row = 1; row <= 2; ++row)
        Opacity(row, 30);
    Style(1, 1);
    Option(C3DScrollView::Option::Legend);
    Option(C3DScrollView::Option::Scale);
    WaitForFrame();
    C3DScrollView* view = m_dialog->Viewport();
    const QImage screen = ScreenOf(view);
    const QString path = m_dir + "/saved-view.png";
    // The chooser ignores its arguments and returns the fixed path, so saving needs no file
    // dialog. The lambda captures path by reference, and path outlives the call.
    view->SetSavePathChooser([&path](QWidget*, const QString&, const QString&, const QString&) { return path; });
    ASSERT_TRUE(view->SaveViewAsPng());
    Save(screen, "screen-grab.png");
    // Both images are converted to RGB32 so that pixel() reads the two in the same format.
    const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
    const QImage grabbed = screen.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(saved.size(), grabbed.size());
    int worst = 0;
    for (int y = 0; y < saved.height(); ++y)
        for (int x = 0; x < saved.width(); ++x) {
            // The largest per-channel absolute difference is kept. For example, (200,10,10)
            // against (198,12,10) gives 2. Only the sizes are asserted, and this number is just
            // printed.
            const QRgb a = saved.pixel(x, y), b = grabbed.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    std::printf("saved %dx%d, largest channel difference to the screen %d\n", saved.width(), saved.height(), worst);
}

} // namespace
} // namespace quillon
