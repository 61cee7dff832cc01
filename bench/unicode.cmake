# The conversion peers: ICU (glibc's iconv needs nothing more).
find_package(ICU REQUIRED COMPONENTS uc)
target_link_libraries(bench_unicode PRIVATE ICU::uc)
