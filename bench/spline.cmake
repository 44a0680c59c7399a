korvan_add_bench(spline SOURCES ${CMAKE_CURRENT_LIST_DIR}/spline.cpp LIBS korvan_platform_spline)
