korvan_add_bench(game SOURCES game.cpp LIBS korvan_app)
target_compile_definitions(korvan_bench_game PRIVATE KORVAN_BENCH_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
# The floor of a level frame steps a Bullet world of its own.
pkg_check_modules(KorvanBenchBullet REQUIRED IMPORTED_TARGET bullet)
target_link_libraries(korvan_bench_game PRIVATE PkgConfig::KorvanBenchBullet)
