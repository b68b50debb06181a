# Plane sections, gamut rings and chromaticity outlines: synthetic solids of known sections.
add_executable(test_gamut_flat_views ${CMAKE_CURRENT_LIST_DIR}/FlatViewsTest.cpp)
target_link_libraries(test_gamut_flat_views PRIVATE quillon_gamut quillon_test_gamut GTest::gtest_main)
set_target_properties(test_gamut_flat_views PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
gtest_discover_tests(test_gamut_flat_views)

# The same on generated matrix/TRC profiles, against their exact gamut.
add_executable(test_gamut_flat_views_fixtures ${CMAKE_CURRENT_LIST_DIR}/FlatViewsFixturesTest.cpp)
target_link_libraries(test_gamut_flat_views_fixtures PRIVATE quillon_gamut quillon_test_boundary GTest::gtest_main)
quillon_sees_private_headers(test_gamut_flat_views_fixtures quillon_gamut)
target_compile_definitions(test_gamut_flat_views_fixtures PRIVATE QUILLON_FIXTURE_DIR="${QUILLON_FIXTURE_DIR}")
set_target_properties(test_gamut_flat_views_fixtures PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
add_dependencies(test_gamut_flat_views_fixtures device_fixtures profile_fixtures)
gtest_discover_tests(test_gamut_flat_views_fixtures DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
