korvan_add_bench(physics SOURCES ${CMAKE_CURRENT_LIST_DIR}/physics.cpp LIBS korvan_platform_physics)
