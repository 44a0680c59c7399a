korvan_add_bench(ui SOURCES ui.cpp LIBS korvan_app)
target_compile_definitions(korvan_bench_ui PRIVATE KORVAN_BENCH_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
