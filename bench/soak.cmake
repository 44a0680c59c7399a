# A timed command, not a Google Benchmark: it compares the first and last blocks of one long run.
add_executable(korvan_bench_soak ${CMAKE_CURRENT_SOURCE_DIR}/soak.cpp)
target_link_libraries(korvan_bench_soak PRIVATE korvan_app)
target_include_directories(korvan_bench_soak PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(korvan_bench_soak PRIVATE KORVAN_BENCH_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
