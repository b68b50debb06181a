# The exact matrix/TRC reference, nearest points and winding numbers, shared by the
# boundary tests and the boundary benchmark.
add_library(quillon_test_boundary INTERFACE)
quillon_headers(quillon_test_boundary PUBLIC BoundaryReference.h)
target_link_libraries(quillon_test_boundary INTERFACE quillon_gamut)
target_include_directories(quillon_test_boundary INTERFACE ${CMAKE_BINARY_DIR}/include/quillon_gamut/private)

# The device boundary against the exact matrix/TRC gamut, CMYK and six-colour fixtures,
# synthetic maps and bad options.
add_executable(test_gamut_boundary ${CMAKE_CURRENT_LIST_DIR}/DeviceBoundaryTest.cpp)
target_link_libraries(test_gamut_boundary PRIVATE quillon_gamut quillon_test_boundary GTest::gtest_main)
quillon_sees_private_headers(test_gamut_boundary quillon_gamut)
target_compile_definitions(test_gamut_boundary PRIVATE QUILLON_FIXTURE_DIR="${QUILLON_FIXTURE_DIR}")
set_target_properties(test_gamut_boundary PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
add_dependencies(test_gamut_boundary device_fixtures profile_fixtures)
gtest_discover_tests(test_gamut_boundary DISCOVERY_TIMEOUT 60)
