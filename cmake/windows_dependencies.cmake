# Third-party libraries of the Windows (mingw-w64) build, made from what
# Debian installs for the native build, so that the same find_package calls
# work in both builds:
# - fmt, header-only (FMT_HEADER_ONLY) from Debian's headers. The include
#   folder links only fmt/, never the whole of /usr/include, whose native
#   headers must not shadow the cross compiler's.
# - GoogleTest, compiled from Debian's sources in /usr/src/googletest.

# Static archives only: a library found as an import library (the OpenMP
# runtime's libgomp.dll.a, for one) would make a module need a DLL that a
# Windows machine does not have.
set(CMAKE_FIND_LIBRARY_SUFFIXES ".a")

set(windows_third_party "${CMAKE_BINARY_DIR}/third_party")
set(windows_packages "${windows_third_party}/packages")

if(NOT EXISTS "/usr/include/fmt/format.h")
    message(FATAL_ERROR "fmt headers missing: install libfmt-dev (scripts/setup.sh)")
endif()
file(MAKE_DIRECTORY "${windows_third_party}/include")
file(CREATE_LINK "/usr/include/fmt" "${windows_third_party}/include/fmt" SYMBOLIC)
add_library(fmt_header_only INTERFACE)
target_include_directories(fmt_header_only SYSTEM INTERFACE "${windows_third_party}/include")
target_compile_definitions(fmt_header_only INTERFACE FMT_HEADER_ONLY)
add_library(fmt::fmt ALIAS fmt_header_only)

if(ADDONS_TESTS)
    set(googletest_source "/usr/src/googletest")
    if(NOT EXISTS "${googletest_source}/CMakeLists.txt")
        message(FATAL_ERROR "GoogleTest sources missing in ${googletest_source}: install libgtest-dev (scripts/setup.sh)")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    # Only what a test links is compiled; its warnings are not ours.
    add_subdirectory("${googletest_source}" "${windows_third_party}/googletest" EXCLUDE_FROM_ALL SYSTEM)
    foreach(library gtest gtest_main gmock gmock_main)
        target_compile_options(${library} PRIVATE -w)
        if(NOT TARGET GTest::${library})
            add_library(GTest::${library} ALIAS ${library})
        endif()
    endforeach()
endif()

# Package configurations that only report the targets above as found.
file(WRITE "${windows_packages}/fmt/fmt-config.cmake" "# fmt::fmt is defined by cmake/windows_dependencies.cmake\n")
file(WRITE "${windows_packages}/GTest/GTestConfig.cmake" "# GTest::* are defined by cmake/windows_dependencies.cmake\n")
set(fmt_DIR "${windows_packages}/fmt" CACHE PATH "fmt package of the Windows build" FORCE)
set(GTest_DIR "${windows_packages}/GTest" CACHE PATH "GTest package of the Windows build" FORCE)
