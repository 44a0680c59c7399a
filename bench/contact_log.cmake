# Not a benchmark: the per-frame contact log of a seeded bot run, for comparing two builds.
add_executable(korvan_contact_log ${CMAKE_CURRENT_LIST_DIR}/contact_log.cpp)
target_link_libraries(korvan_contact_log PRIVATE korvan_app)
target_include_directories(korvan_contact_log PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(korvan_contact_log PRIVATE KORVAN_BENCH_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
