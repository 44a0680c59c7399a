korvan_add_bench(ads SOURCES ${CMAKE_CURRENT_LIST_DIR}/ads.cpp LIBS korvan_app)
target_compile_definitions(korvan_bench_ads PRIVATE KORVAN_BENCH_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
