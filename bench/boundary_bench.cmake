# quillon-boundary-bench: size, evaluations, build times (one thread, all cores) and worst
# deviation of the device-boundary model. Usage: quillon-boundary-bench [options] PROFILE...
add_executable(quillon-boundary-bench ${CMAKE_CURRENT_LIST_DIR}/boundary_bench.cpp)
target_link_libraries(quillon-boundary-bench PRIVATE quillon_gamut quillon_test_boundary)
quillon_sees_private_headers(quillon-boundary-bench quillon_gamut)
set_target_properties(quillon-boundary-bench PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
