#pragma once
#include <QPixmap>

namespace quillon {

// The 8 x 8 swatches above the colour-mode radios: red, green and blue stripes 3, 2 and 3
// pixels wide for natural colours, and the solid colour of rows 0 ... 3.
QPixmap NaturalColourSwatch();
QPixmap SolidColourSwatch(int row);

} // namespace quillon
