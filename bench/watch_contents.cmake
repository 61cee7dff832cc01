# The watch document itself, with its contents criterion.
target_link_libraries(bench_watch_contents PRIVATE vigil_document)
target_include_directories(bench_watch_contents PRIVATE ${PROJECT_SOURCE_DIR})
