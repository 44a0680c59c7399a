korvan_add_bench(column SOURCES column.cpp LIBS korvan_app)
target_compile_definitions(korvan_bench_column PRIVATE KORVAN_BENCH_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content"
                                                       KORVAN_BENCH_DATA_DIR="${CMAKE_CURRENT_LIST_DIR}/data")
