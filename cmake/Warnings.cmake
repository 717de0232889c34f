# Our own targets build with strict warnings; errors unless BRAINFALL_WERROR is off.
function(brainfall_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        # GCC 12 reports std::string concatenation at -O2 and above as overlapping memcpy (GCC bug 105651).
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(EMSCRIPTEN)
        # wasm32 has 32-bit sizes: a 64-bit count narrowed to one is bounded where it is read
        # (files and assets long before 4 GB), and the 64-bit desktop build checks every other
        # conversion.
        # Its library (LLVM 14's) has coroutines only under std::experimental (see Routine.h).
        target_compile_options(${target} PRIVATE -Wno-shorten-64-to-32 -Wno-deprecated-experimental-coroutine)
    endif()
    if(BRAINFALL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Test code itself is compiled without optimisation: the game's code it drives is optimised in its
# own libraries, and optimising the tests' bodies took 40 % of their compile time for nothing.
function(brainfall_unoptimised target)
    target_compile_options(${target} PRIVATE -O0)
endfunction()

# A GoogleTest executable registered with CTest, each test with a timeout. LABELS gl marks tests
# that open a GL context (the sanitizer run checks them without leak detection).
function(brainfall_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    brainfall_warnings(${name})
    brainfall_unoptimised(${name})
    # The environment goes through `cmake -E env`: gtest_discover_tests splits a property's list,
    # so an ENVIRONMENT of several variables would keep only the first.
    set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env
        SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy BRAINFALL_ASSETS_DIR=${BRAINFALL_ASSETS_OUT})
    set(labels ${ARG_LABELS})
    if(NOT labels)
        set(labels logic)
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 LABELS "${labels}")
endfunction()
