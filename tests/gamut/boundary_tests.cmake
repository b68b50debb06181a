# The exact matrix/TRC reference, nearest points and winding numbers, shared by the
# boundary tests and the boundary benchmark.
add_library(quillon_test_boundary INTERFACE)
quillon_headers(quillon_test_boundary PUBLIC BoundaryReference.h)
target_link_libraries(quillon_test_boundary INTERFACE quillon_gamut)
target_include_directories(quillon_test_boundary INTERFACE ${CMAKE_BINARY_DIR}/include/quillon_gamut/private)
