// The flat views beside the 3D view, driven through the window: they follow the rows, their
// controls, the mouse and the probe, and their exports read back.
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include "gamut/GamutFigures.h"
#include "tests/ui/UiFixture.h"
#include "ui/ChromaticityView.h"
#include "ui/RingsView.h"
#include "ui/RowModel.h"
#include "ui/SliceView.h"
#include "ui/ViewArea.h"

namespace quillon {
namespace {

// Every test starts with the dialog already open, so m_dialog and its view area exist before any
// helper runs.
class FlatViewsTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        Open();
    }
    // All flat views live as tabs of this one area, reached through the dialog.
    ViewArea& Area() const { return *m_dialog->Views(); }
    // Shows the view's tab, as a click on it does.
    void Show(PlotView* view) const
    {
        Area().setCurrentWidget(view);
        // Pending events are handled so the newly current tab is shown and laid out before a test
        // looks at its canvas.
        QCoreApplication::processEvents();
    }
    // Export answers with a file in the test's own folder.
    QString Answer(PlotView* view, const QString& name)
    {
        const QString path = m_folder.filePath(name);
        // The chooser ignores the first four arguments and keeps the name the view proposes in
        // m_suggested, which tests compare later. It then returns the fixed path, so the test
        // knows which file to read back.
        view->SetPathChooser([this, path](QWidget*, const QString&, const QString&, const QString&,
                                          const QString& suggested) {
            m_suggested = suggested;
            return path;
        });
        return path;
    }
    // The view drawn as a picture.
    static QImage Picture(const PlotView& view)
    {
        // A fixed size means two pictures of the same view can be compared pixel for pixel.
        QImage image(640, 520, QImage::Format_RGB32);
        QPainter painter(&image);
        view.Paint(painter, QRectF(0, 0, 640, 520));
        return image;
    }
    // The mouse over the canvas, delivered at once.
    static void Hover(QWidget* canvas, const QPointF& at)
    {
        QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the move synchronously, so HoverText is up to date on the next line.
        QCoreApplication::sendEvent(canvas, &move);
    }
    static QStringList CsvLines(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
        // SkipEmptyParts drops the empty piece after the final newline, so the count is the header
        // plus one line per data row.
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return lines;
    }

    QTemporaryDir m_folder;
    QString m_suggested;
};

TEST_F(FlatViewsTest, TabsBesideTheViewportFrame)
{
    ViewArea& area = Area();
    // Five tabs in total: the frame holding the 3D viewport, then the four flat views in the order
    // checked below.
    ASSERT_EQ(area.count(), 5);
    EXPECT_EQ(area.widget(0)->objectName(), QStringLiteral("viewportFrame"));
    EXPECT_TRUE(area.widget(0)->isAncestorOf(reinterpret_cast<QWidget*>(m_dialog->Viewport())));
    EXPECT_EQ(area.currentIndex(), 0); // the 3D view comes first
    const char* english[] = {"3D", "a*b* slice", "L*C* slice", "Gamut rings", "Chromaticity"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(area.tabText(i).toStdString(), english[i]);
    EXPECT_EQ(area.widget(1), area.LightnessSlice());
    EXPECT_EQ(area.widget(4), area.Chromaticity());
}

TEST_F(FlatViewsTest, ViewsFollowTheRowsTheyShow)
{
    SliceView& slice = *Area().LightnessSlice();
    // With no rows there is nothing to cut, so the slice starts with no sections.
    EXPECT_TRUE(slice.Sections().empty());
    Add("a.icc");
    Add("cmyk_output.icc");
    const std::vector<GamutSolid>& solids = m_dialog->Solids();
    ASSERT_EQ(solids.size(), 2u);
    ASSERT_EQ(slice.Sections().size(), 2u);
    // Sections are indexed like the rows, so index 0 is the display and index 1 the printer. Their
    // areas are kept to compare after a removal.
    const double displayArea = slice.Sections()[0].area, printerArea = slice.Sections()[1].area;
    EXPECT_GT(displayArea, 3000.0);
    EXPECT_GT(printerArea, 3000.0);
    // The rings' outer volume is the Volume column's; the diagram knows the display's primaries.
    ASSERT_EQ(Area().Rings()->Own().size(), 2u);
    // This is exact equality: the rings' last cumulative total is the solid's own volume, not a
    // recomputed one.
    EXPECT_EQ(Area().Rings()->Own()[1].total.back(), solids[1].Volume());
    ASSERT_EQ(Area().Chromaticity()->Primaries().size(), 2u);
    // The RGB display profile yields primaries and the CMYK printer does not, yet the printer
    // still gets an outline in the diagram.
    EXPECT_TRUE(Area().Chromaticity()->Primaries()[0].has_value());
    EXPECT_FALSE(Area().Chromaticity()->Primaries()[1].has_value());
    EXPECT_FALSE(Area().Chromaticity()->Outlines()[1].outline.empty());

    // Removing the first row moves the printer up, in every view.
    SelectRows({0});
    ClickRemove();
    ASSERT_EQ(slice.Sections().size(), 1u);
    // The printer's section moves to index 0 unchanged, so its area matches exactly.
    EXPECT_EQ(slice.Sections()[0].area, printerArea);
    EXPECT_EQ(Area().HueSlice()->Sections().size(), 1u);
    EXPECT_EQ(Area().Rings()->Own().size(), 1u);
    EXPECT_FALSE(Area().Chromaticity()->Primaries()[0].has_value());
}

TEST_F(FlatViewsTest, SliderAndFieldMoveTheSlice)
{
    Add("a.icc");
    SliceView& slice = *Area().LightnessSlice();
    Show(&slice);
    auto* slider = slice.findChild<QSlider*>(QStringLiteral("sliceSlider"));
    auto* field = slice.findChild<QDoubleSpinBox*>(QStringLiteral("sliceField"));
    ASSERT_TRUE(slider && field);
    // The slider counts tenths: 0 to 1000 on the slider is 0 to 100 in the field.
    EXPECT_EQ(slider->maximum(), 1000);
    EXPECT_EQ(field->maximum(), 100.0);
    const double middle = slice.Sections()[0].area;
    // Slider 200 is L* 20.0, and both the view's value and the field follow it.
    slider->setValue(200);
    EXPECT_EQ(slice.Value(), 20.0);
    EXPECT_EQ(field->value(), 20.0);
    EXPECT_NE(slice.Sections()[0].area, middle);
    // Going the other way, field 50.0 sets the slider to 500. The area then equals the first one,
    // so the slice started at L* 50.
    field->setValue(50.0);
    EXPECT_EQ(slider->value(), 500);
    EXPECT_EQ(slice.Sections()[0].area, middle);
    // Beyond the shape's lightness there is nothing to cut.
    slider->setValue(1000);
    EXPECT_LT(slice.Sections()[0].area, 1.0);

    SliceView& hue = *Area().HueSlice();
    auto* hueSlider = hue.findChild<QSlider*>(QStringLiteral("sliceSlider"));
    ASSERT_TRUE(hueSlider);
    // The hue slider also counts tenths, so 0 to 3600 covers 0 to 360 degrees, and 1200 is 120
    // degrees.
    EXPECT_EQ(hueSlider->maximum(), 3600);
    hueSlider->setValue(1200);
    EXPECT_EQ(hue.Value(), 120.0);
    EXPECT_GT(hue.Sections()[0].area, 1000.0);
}

TEST_F(FlatViewsTest, HoverTellsWhichShapesHoldThePoint)
{
    Add("a.icc");
    Add("cmyk_output.icc");
    SliceView& slice = *Area().LightnessSlice();
    Show(&slice);
    QWidget* canvas = slice.Canvas();
    ASSERT_TRUE(canvas->isVisible());
    // The plot is centred on a* = b* = 0: neutral L* 50 lies in both.
    const PlotFrame frame = PlotFrame::Fit(QRectF(canvas->rect()), -1, 1, -1, 1, true);
    Hover(canvas, frame.pixels.center());
    // Row numbers in the hover text start at 1, so "1, 2" names both listed rows.
    EXPECT_TRUE(slice.HoverText().contains(QStringLiteral("inside: 1, 2"))) << slice.HoverText().toStdString();
    Hover(canvas, frame.pixels.topLeft() + QPointF(3, 3));
    EXPECT_TRUE(slice.HoverText().contains(QStringLiteral("inside none"))) << slice.HoverText().toStdString();
    Hover(canvas, QPointF(1, 1)); // off the plot
    EXPECT_TRUE(slice.HoverText().isEmpty());
}

TEST_F(FlatViewsTest, TheProbeIsMarkedNearTheSliceOnly)
{
    Add("a.icc");
    SliceView& slice = *Area().LightnessSlice();
    // Picture paints the view directly, so it works without showing the tab.
    const QImage without = Picture(slice);
    ClickCheckBox(Child<QCheckBox>("showPoint"));
    // The probe at 0, 0, 0: far below the plane at L* 50.
    EXPECT_EQ(Picture(slice), without);
    // The value is typed through the edit's keystrokes, so the dialog's own input handling moves
    // the probe.
    auto* L = Child<QLineEdit>("valueEdit1");
    L->selectAll();
    QTest::keyClick(L, Qt::Key_Delete);
    QTest::keyClicks(L, QStringLiteral("51"));
    // At L* 51 the probe is close enough to the plane at 50 to be drawn, so the picture changes.
    EXPECT_NE(Picture(slice), without);
}

TEST_F(FlatViewsTest, HiddenRowsLeaveTheViewsAndTheirExports)
{
    Add("a.icc");
    Add("cmyk_output.icc");
    SliceView& slice = *Area().LightnessSlice();
    const QString path = Answer(&slice, QStringLiteral("slice.csv"));
    slice.ExportCsv();
    const QStringList both = CsvLines(path);
    // The proposed name encodes the slice kind and its L*, followed by the visible rows' profile
    // names without extension, joined by underscores.
    EXPECT_EQ(m_suggested, QStringLiteral("ab-slice-L50.0-a_cmyk_output.csv"));
    // Checkbox "visible1" belongs to the first row, which is Slot(0).
    ClickCheckBox(Child<QCheckBox>("visible1"));
    EXPECT_FALSE(m_dialog->Slot(0).visible);
    slice.ExportCsv();
    const QStringList second = CsvLines(path);
    // With the first row hidden, its name leaves the proposed file name.
    EXPECT_EQ(m_suggested, QStringLiteral("ab-slice-L50.0-cmyk_output.csv"));
    ASSERT_GT(second.size(), 1);
    EXPECT_LT(second.size(), both.size());
    // The rest keeps its row number 2 after another row is hidden. Every data line therefore
    // starts with "2", its profile and the slice's L*.
    for (int i = 1; i < second.size(); ++i)
        EXPECT_TRUE(second[i].startsWith(QStringLiteral("2,cmyk_output.icc,50.0,"))) << second[i].toStdString();
}

TEST_F(FlatViewsTest, ExportsReadBack)
{
    Add("a.icc");
    SliceView& slice = *Area().LightnessSlice();
    Show(&slice);

    // CSV: the outline, point for point.
    const QString csv = Answer(&slice, QStringLiteral("slice.csv"));
    slice.ExportCsv();
    const QStringList lines = CsvLines(csv);
    ASSERT_FALSE(lines.isEmpty());
    // Each line after the header is one outline point: its row, profile, slice value, loop index,
    // point index and coordinates.
    EXPECT_EQ(lines[0], QStringLiteral("row,profile,L*,loop,point,a*,b*"));
    const GamutSection& section = slice.Sections()[0];
    std::size_t points = 0;
    for (const auto& loop : section.loops)
        points += loop.size();
    // One line per point across all loops, plus the header.
    ASSERT_EQ(std::size_t(lines.size()), points + 1);
    double area = 0;
    std::vector<SectionPoint> read;
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(QLatin1Char(','));
        ASSERT_EQ(f.size(), 7) << lines[i].toStdString();
        read.push_back({f[5].toDouble(), f[6].toDouble()});
    }
    // The shoelace formula over the points read back, wrapping from the last to the first. It
    // gives the enclosed area only because the section has a single loop, as asserted just after.
    for (std::size_t i = 0; i < read.size(); ++i) {
        const SectionPoint& p = read[i];
        const SectionPoint& q = read[(i + 1) % read.size()];
        area += 0.5 * (p.u * q.v - q.u * p.v);
    }
    ASSERT_EQ(section.loops.size(), 1u);
    // A 0.1 % tolerance absorbs the rounding of the coordinates written as decimal text.
    EXPECT_NEAR(area, section.area, 1e-3 * section.area);

    // PNG: a picture of the view.
    const QString png = Answer(&slice, QStringLiteral("slice.png"));
    slice.ExportPng();
    const QImage picture(png);
    ASSERT_FALSE(picture.isNull());
    // The exported picture is at least 480 pixels wide, whatever the on-screen size.
    EXPECT_GE(picture.width(), 480);

    // SVG: a drawing another program renders.
    const QString svg = Answer(&slice, QStringLiteral("slice.svg"));
    slice.ExportSvg();
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("<svg"));
    const QString renderer = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    // Without the external renderer, the SVG check ends here. The CSV and PNG checks above have
    // already run.
    if (renderer.isEmpty())
        GTEST_SKIP() << "rsvg-convert is not installed (librsvg2-bin)";
    const QString rendered = m_folder.filePath(QStringLiteral("rendered.png"));
    QProcess process;
    process.start(renderer, {QStringLiteral("-o"), rendered, svg});
    // Waits up to 60 seconds for the renderer to finish.
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QImage back(rendered);
    ASSERT_FALSE(back.isNull());
    // The same size, to the millimetre rounding of the SVG's width and height.
    EXPECT_NEAR(back.width(), picture.width(), 2);
    EXPECT_NEAR(back.height(), picture.height(), 2);
    // Not a blank page: the section's fill shows in the middle.
    EXPECT_NE(back.pixelColor(back.width() / 2, back.height() / 2).rgb(), QColor(Qt::white).rgb());
}

TEST_F(FlatViewsTest, RingsWithAReferenceShowTheSharedPart)
{
    Add("a.icc");
    Add("cmyk_output.icc");
    RingsView& rings = *Area().Rings();
    auto* chooser = rings.findChild<QComboBox*>(QStringLiteral("referenceChooser"));
    ASSERT_TRUE(chooser);
    // One "None" entry plus one per row.
    ASSERT_EQ(chooser->count(), 3); // None, 1, 2
    Choose(chooser, 1);
    // Entry 1 is the first row, so the reference index is zero-based, and -1 stands for no
    // reference.
    EXPECT_EQ(rings.Reference(), 0);
    ASSERT_EQ(rings.Shared().size(), 2u);
    // The reference row's own shared part is empty.
    EXPECT_TRUE(rings.Shared()[0].Empty());
    const std::vector<GamutSolid>& solids = m_dialog->Solids();
    // Shared volume is coverage times volume. For example, 80 % coverage of a 500000 volume would
    // give 400000.
    EXPECT_NEAR(rings.Shared()[1].total.back(), CoveragePercent(solids[1], solids[0]) / 100.0 * solids[1].Volume(),
                1e-9 * solids[1].Volume());

    const QString csv = Answer(&rings, QStringLiteral("rings.csv"));
    rings.ExportCsv();
    const QStringList lines = CsvLines(csv);
    EXPECT_EQ(m_suggested, QStringLiteral("rings-ref1-a_cmyk_output.csv"));
    // One line per row, sector and lightness level, plus the header.
    EXPECT_EQ(lines.size(), 1 + 2 * kRingSectors * kRingLevels);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("shared_volume_below,shared_radius")));
    // Each sector's volumes below L* 100 add up to the total.
    double total = 0;
    for (const QString& line : lines.mid(1)) {
        const QStringList f = line.split(QLatin1Char(','));
        // Column 0 is the row number and column 4 the level. Summing column 5 at level 100 for row
        // 2 adds each sector's volume below L* 100.
        if (f[0] == QStringLiteral("2") && f[4] == QStringLiteral("100"))
            total += f[5].toDouble();
    }
    // The sum must match the row's outer total within 1.
    EXPECT_NEAR(total, rings.Own()[1].total.back(), 1.0);

    // The reference removed: none.
    SelectRows({0});
    ClickRemove();
    // Removing the reference row clears the reference and drops its entry from the chooser.
    EXPECT_EQ(rings.Reference(), -1);
    EXPECT_EQ(chooser->count(), 2);
}

TEST_F(FlatViewsTest, ChromaticityDiagramSwitchesToUvPrime)
{
    Add("a.icc");
    ChromaticityView& view = *Area().Chromaticity();
    auto* kind = view.findChild<QComboBox*>(QStringLiteral("diagramKind"));
    ASSERT_TRUE(kind);
    const QImage xy = Picture(view);
    // Entry 1 of the kind chooser switches the diagram to u'v'.
    Choose(kind, 1);
    EXPECT_TRUE(view.UvPrime());
    EXPECT_NE(Picture(view), xy);
    const QString csv = Answer(&view, QStringLiteral("uv.csv"));
    view.ExportCsv();
    const QStringList lines = CsvLines(csv);
    // The proposed name follows the diagram kind and lists the visible profiles.
    EXPECT_EQ(m_suggested, QStringLiteral("uv-diagram-a.csv"));
    ASSERT_GT(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("row,profile,kind,x,y,u',v'"));
    // Each profile's lines start with its white point, then its primaries. Here the white's x is
    // 0.3457.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1,a.icc,white,0.3457")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("1,a.icc,red,")));
}

} // namespace
} // namespace quillon
