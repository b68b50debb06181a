/*
 * Lists each text id once as an X-macro of name and number, then expands that one list twice
 * inside quillon::ids: first into a named int constant per entry, then into kAll, an array of
 * every value in the order written. Adding a text takes one X line, and both expansions pick it
 * up. Numbers need not be contiguous or sorted, and kAll keeps the listing order, not numeric
 * order. A repeated name fails to compile. A repeated number compiles and is caught only by a test
 * that compares kAll's size with the count of its distinct values.
 */
#pragma once

// Ids of every text the program fetches by number (app/Strings.h), listed once for every
// folder: the window, the dialogs, the viewport, the shape pipeline's messages and
// quillon-gamut. The texts are in resources/strings.tsv, in English and French; a test
// checks that each id here has both and that the table holds no id missing here.
#define QUILLON_STRING_IDS(X)                 \
    X(kAboutMenuItem, 101)                    \
    X(kErrorCaption, 1001)                    \
    X(kWarningCaption, 1002)                  \
    X(kOutOfMemory, 1004)                     \
    X(kBuildingDeviceList, 1005)              \
    X(kColumnProfile, 1006)                   \
    X(kColumnClass, 1007)                     \
    X(kColumnColourSpace, 1008)               \
    X(kFormatNcpProfile, 1009)                \
    X(kNoNcpProfile, 1010)                    \
    X(kBuildingNcpList, 1011)                 \
    X(kMaxProfilesReached, 1012)              \
    X(kAlreadyInList, 1013)                   \
    X(kCannotLoadProfile, 1014)               \
    X(kShapeFlagsWrong, 1015)                 \
    X(kCannotBuildShape, 1016)                \
    X(kClassDisplay, 1017)                    \
    X(kClassInput, 1018)                      \
    X(kClassOutput, 1019)                     \
    X(kUnsupported, 1020)                     \
    X(kSpaceRgb, 1021)                        \
    X(kSpaceCmyk, 1022)                       \
    X(kSpaceSixColour, 1023)                  \
    X(kCannotLoadGlp, 1024)                   \
    X(kBuildingShape, 1025)                   \
    X(kCannotUseProfile, 1026)                \
    X(kUnsupportedColourSpace, 1027)          \
    X(kSelectProfileFirst, 1028)              \
    X(kConfirmRemove, 1029)                   \
    X(kConfirmClose, 1030)                    \
    X(kCannotLoadNcp, 1031)                   \
    X(kCannotReadNcpColours, 1032)            \
    X(kColumnVolume, 2001)                    \
    X(kCoverageTitle, 2002)                   \
    X(kCoverageExplanation, 2003)             \
    X(kCoverageEmpty, 2004)                   \
    X(kCoverageCellTip, 2005)                 \
    X(kCoverageButton, 2006)                  \
    X(kPathTooLong, 2040)                     \
    X(kOpenProfileCaption, 2041)              \
    X(kProfileFileFilter, 2042)               \
    X(kSaveView, 2043)                        \
    X(kExportShapes, 2044)                    \
    X(kPngFilter, 2045)                       \
    X(kGlbFilter, 2046)                       \
    X(kCannotWritePicture, 2047)              \
    X(kCannotWriteMesh, 2048)                 \
    X(kNothingToExport, 2049)                 \
    X(kVerdictInside, 2070)                   \
    X(kVerdictOutsideBy, 2071)                \
    X(kNamedInsideCount, 2072)                \
    X(kVerdictCaption, 2073)                  \
    X(kRefusedFiles, 2100)                    \
    X(kMoreInDetails, 2101)                   \
    X(kPathAndReason, 2102)                   \
    X(kRefusalWithReason, 2103)               \
    X(kRefusal, 2104)                         \
    X(kReasonNoSuchFile, 2110)                \
    X(kReasonFolder, 2111)                    \
    X(kReasonNotRegularFile, 2112)            \
    X(kReasonTooLarge, 2113)                  \
    X(kReasonPermissionDenied, 2114)          \
    X(kReasonReadError, 2115)                 \
    X(kReasonNotProfile, 2116)                \
    X(kReasonDamagedTagTable, 2117)           \
    X(kReasonPathTooLong, 2118)               \
    X(kReasonNotDevice, 2119)                 \
    X(kReasonColourSpace, 2120)               \
    X(kReasonOutOfMemory, 2121)               \
    X(kViewNotCaptured, 2122)                 \
    X(kNoMesh, 2123)                          \
    X(kViewTab3d, 2300)                       \
    X(kViewTabLightness, 2301)                \
    X(kViewTabHue, 2302)                      \
    X(kViewTabRings, 2303)                    \
    X(kViewTabChromaticity, 2304)             \
    X(kSliceLightness, 2305)                  \
    X(kSliceHue, 2306)                        \
    X(kRingsReference, 2307)                  \
    X(kRingsNoReference, 2308)                \
    X(kExportView, 2309)                      \
    X(kExportPng, 2310)                       \
    X(kExportSvg, 2311)                       \
    X(kExportCsv, 2312)                       \
    X(kSvgFilter, 2313)                       \
    X(kCsvFilter, 2314)                       \
    X(kCannotWriteExport, 2315)               \
    X(kFlatViewEmpty, 2316)                   \
    X(kHoverInside, 2317)                     \
    X(kHoverInsideNone, 2318)                 \
    X(kDiagramXy, 2319)                       \
    X(kDiagramUv, 2320)                       \
    X(kDiagramWhite, 2321)                    \
    X(kDiagramPrimaries, 2322)                \
    X(kProbeMark, 2323)                       \
    X(kRingsShared, 2324)                     \
    X(kRingsCaption, 2325)                    \
    X(kDiagramCaption, 2326)                  \
    X(kSliceArea, 2327)                       \
    X(kDiagramKind, 2328)                     \
    X(kHueAxis, 2329)                         \
    X(kTipExportView, 2330)                   \
    X(kTipSliceLightness, 2331)               \
    X(kTipSliceHue, 2332)                     \
    X(kTipRingsReference, 2333)               \
    X(kTipDiagramKind, 2334)                  \
    X(kStyleFlat, 2400)                   \
    X(kStyleShaded, 2401)                 \
    X(kStyleWireframe, 2402)              \
    X(kStyleCaption, 2403)                \
    X(kOptionLegend, 2404)                \
    X(kOptionScale, 2405)                 \
    X(kOptionOutlinedPoint, 2406)         \
    X(kOptionOrthographic, 2407)          \
    X(kOptionFitOnAdd, 2408)              \
    X(kCommandFront, 2409)                \
    X(kCommandSide, 2410)                 \
    X(kCommandReset, 2411)                \
    X(kCommandFit, 2412)                  \
    X(kSaveViewTwice, 2413)               \
    X(kSaveViewFourTimes, 2414)           \
    X(kViewGroup, 2415)                   \
    X(kCopyButton, 2416)                  \
    X(kOpacityValue, 2417)                \
    X(kCommandTop, 2419)                  \
    X(kTipAdd, 2430)                      \
    X(kTipRemove, 2431)                   \
    X(kTipViewList, 2432)                 \
    X(kTipVisible, 2433)                  \
    X(kTipNatural, 2434)                  \
    X(kTipSolid, 2435)                    \
    X(kTipOpacity, 2436)                  \
    X(kTipStyle, 2437)                    \
    X(kTipTopView, 2438)                  \
    X(kTipFront, 2439)                    \
    X(kTipSide, 2440)                     \
    X(kTipReset, 2441)                    \
    X(kTipFit, 2442)                      \
    X(kTipLegend, 2443)                   \
    X(kTipScale, 2444)                    \
    X(kTipOutlinedPoint, 2445)            \
    X(kTipOrthographic, 2446)             \
    X(kTipFitOnAdd, 2447)                 \
    X(kTipViewport, 2448)                 \
    X(kTipShowPoint, 2449)                \
    X(kTipFormat, 2450)                   \
    X(kTipValue, 2451)                    \
    X(kTipNcpProfile, 2452)               \
    X(kTipNcpColour, 2453)                \
    X(kTipCoverage, 2454)                 \
    X(kTipCopy, 2455)

namespace quillon::ids {
// Each entry becomes one constant: X(kAboutMenuItem, 101) expands to constexpr int kAboutMenuItem
// = 101;. The helper macro is undefined right after its use so the same name can be given a
// different body for kAll, and so it is not left defined in files that include this header.
#define QUILLON_STRING_ID(name, value) constexpr int name = value;
// This expansion must come before kAll, whose elements are these constants by name; with the two
// blocks swapped, kAll would name undeclared identifiers. In kAll each entry expands to its name
// and a comma, and a trailing comma after the last element is allowed in a braced initialiser, so
// kAll has one element per X line.
QUILLON_STRING_IDS(QUILLON_STRING_ID)
#undef QUILLON_STRING_ID

#define QUILLON_STRING_ID(name, value) name,
inline constexpr int kAll[] = {QUILLON_STRING_IDS(QUILLON_STRING_ID)};
#undef QUILLON_STRING_ID
} // namespace quillon::ids
