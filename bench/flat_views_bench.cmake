# quillon-flat-views-bench: sections, rings and chromaticity outlines of four shapes on the
# net and on the fine boundary model, and their accuracy against the exact matrix gamut.
# Usage: quillon-flat-views-bench [--accuracy] PROFILE...
add_executable(quillon-flat-views-bench ${CMAKE_CURRENT_LIST_DIR}/flat_views_bench.cpp)
target_link_libraries(quillon-flat-views-bench PRIVATE quillon_gamut quillon_test_boundary)
quillon_sees_private_headers(quillon-flat-views-bench quillon_gamut)
set_target_properties(quillon-flat-views-bench PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
