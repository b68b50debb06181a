#pragma once
#include <QGroupBox>

class QPushButton;

namespace quillon {

class C3DScrollView;

// The view's group ("viewGroup") in the side panel: the camera presets (Front, Side, the
// window's Top view button, Reset, Fit) and the view's choices (legend, scale, outlined
// point, orthographic, fit on Add) as check boxes. Each control stands for one of the
// viewport's actions and follows it both ways, so the context menu and the panel agree.
class ViewControlsPanel : public QGroupBox {
    Q_OBJECT
public:
    // topView: the window's Top view button, placed among the presets.
    ViewControlsPanel(C3DScrollView& view, QPushButton& topView, QWidget* parent = nullptr);
};

} // namespace quillon
