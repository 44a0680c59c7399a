# tweeny (Debian libtweeny-dev, header-only, no CMake package) is the peer of the tween benchmark.
find_path(KORVAN_TWEENY_INCLUDE_DIR tweeny.h PATH_SUFFIXES tweeny)
if(KORVAN_TWEENY_INCLUDE_DIR)
  korvan_add_bench(tween SOURCES ${CMAKE_CURRENT_LIST_DIR}/tween.cpp LIBS korvan_platform_tween)
  target_include_directories(korvan_bench_tween SYSTEM PRIVATE ${KORVAN_TWEENY_INCLUDE_DIR})
else()
  message(STATUS "tweeny.h not found: the tween benchmark against tweeny is skipped")
endif()
korvan_add_bench(tween_alloc SOURCES ${CMAKE_CURRENT_LIST_DIR}/tween_alloc.cpp LIBS korvan_platform_tween)
