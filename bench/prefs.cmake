korvan_add_bench(prefs SOURCES ${CMAKE_CURRENT_LIST_DIR}/prefs.cpp LIBS korvan_platform_engine)
