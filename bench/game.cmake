korvan_add_bench(game SOURCES game.cpp LIBS korvan_app)
target_compile_definitions(korvan_bench_game PRIVATE KORVAN_BENCH_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
