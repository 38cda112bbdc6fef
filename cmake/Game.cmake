# Shared build settings for every target of the game.

function(game_target_options target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-unused-parameter)
    if(GAME_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    target_compile_definitions(${target} PRIVATE GAME_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    if(GAME_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=${GAME_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
        target_link_options(${target} PRIVATE -fsanitize=${GAME_SANITIZE})
    endif()
endfunction()

# --- Layers ------------------------------------------------------------------------------------------------------
#
# Every target of ours says what it links (DEPS) and which source paths it owns (OWNS: folders ending in "/", or
# single files). Before a target builds, its files are checked: including a path owned by a target it does not link,
# directly or through its dependencies, fails the build, and so does an SDL or GL header anywhere but in the targets
# marked DEVICE_HEADERS. The linker alone would let header-only slips through, and SDL and GL headers are found in
# the system folders whatever a target links.

# Paths that only a listed owner may be included by: a new file in tests/support/ must join a support library first.
set_property(GLOBAL PROPERTY GAME_LAYER_OWNS_- tests/ tools/ bench/)

function(game_layer target)
    cmake_parse_arguments(ARG "DEVICE_HEADERS" "" "DEPS;OWNS;FILES" ${ARGN})
    set_property(GLOBAL APPEND PROPERTY GAME_LAYER_TARGETS ${target})
    set_property(GLOBAL PROPERTY GAME_LAYER_DEPS_${target} ${ARG_DEPS})
    set_property(GLOBAL PROPERTY GAME_LAYER_OWNS_${target} ${ARG_OWNS})
    set_property(GLOBAL PROPERTY GAME_LAYER_FILES_${target} ${ARG_FILES})
    set_property(GLOBAL PROPERTY GAME_LAYER_DEVICE_${target} ${ARG_DEVICE_HEADERS})
endfunction()

# The targets of ours that target links, itself included, directly or not.
function(game_layer_closure target out)
    get_property(known GLOBAL PROPERTY GAME_LAYER_TARGETS)
    set(done "")
    set(todo ${target})
    while(todo)
        list(POP_FRONT todo t)
        if(t IN_LIST done OR NOT t IN_LIST known)
            continue()
        endif()
        list(APPEND done ${t})
        get_property(deps GLOBAL PROPERTY GAME_LAYER_DEPS_${t})
        list(APPEND todo ${deps})
    endwhile()
    set(${out} ${done} PARENT_SCOPE)
endfunction()

# Run once, after every target is known: one check per target with files.
function(game_check_layers)
    get_property(targets GLOBAL PROPERTY GAME_LAYER_TARGETS)
    set(owners "")
    foreach(t - ${targets})
        get_property(owns GLOBAL PROPERTY GAME_LAYER_OWNS_${t})
        foreach(path ${owns})
            list(APPEND owners "${path}|${t}")
        endforeach()
    endforeach()
    foreach(t ${targets})
        get_property(files GLOBAL PROPERTY GAME_LAYER_FILES_${t})
        if(NOT files OR NOT TARGET ${t})
            continue()
        endif()
        game_layer_closure(${t} allowed)
        get_property(device GLOBAL PROPERTY GAME_LAYER_DEVICE_${t})
        set(dir ${CMAKE_BINARY_DIR}/layers)
        string(JOIN "\n" text "set(LAYER_TARGET ${t})" "set(LAYER_ROOT \"${PROJECT_SOURCE_DIR}\")"
               "set(LAYER_FILES \"${files}\")" "set(LAYER_OWNERS \"${owners}\")" "set(LAYER_ALLOWED \"${allowed}\")"
               "set(LAYER_DEVICE_HEADERS ${device})" "set(LAYER_STAMP \"${dir}/${t}.stamp\")" "")
        # Rewritten only when it changes, so that an unchanged check does not run again after each configure.
        file(CONFIGURE OUTPUT ${dir}/${t}.cmake CONTENT "${text}" @ONLY)
        list(TRANSFORM files PREPEND ${PROJECT_SOURCE_DIR}/)
        set(script ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake)
        add_custom_command(OUTPUT ${dir}/${t}.stamp COMMAND ${CMAKE_COMMAND} -DCONFIG=${dir}/${t}.cmake -P ${script}
                           DEPENDS ${files} ${dir}/${t}.cmake ${script} VERBATIM)
        add_custom_target(${t}_layers DEPENDS ${dir}/${t}.stamp)
        add_dependencies(${t} ${t}_layers)
    endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL game_check_layers)

# Source paths (relative to the project) under dirs, of the given extensions, leaving out the excluded folders.
function(game_glob out)
    cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;EXTENSIONS" ${ARGN})
    set(found "")
    foreach(dir ${ARG_DIRS})
        foreach(ext ${ARG_EXTENSIONS})
            file(GLOB_RECURSE more CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
                 ${PROJECT_SOURCE_DIR}/${dir}/*.${ext})
            list(APPEND found ${more})
        endforeach()
    endforeach()
    foreach(dir ${ARG_EXCLUDE})
        list(FILTER found EXCLUDE REGEX "^${dir}/")
    endforeach()
    list(SORT found)
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# One library per source folder (DIRS, by default the folder of its name), leaving out folders that other targets
# own (EXCLUDE). Every .cpp but main.cpp belongs to it; a folder without code is an interface library that passes
# its dependencies on. DEPS are public; PRIVATE_DEPS stay out of the headers and include paths of its users.
function(game_library name)
    cmake_parse_arguments(ARG "DEVICE_HEADERS" "" "DIRS;EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
    if(NOT ARG_DIRS)
        set(ARG_DIRS ${name})
    endif()
    game_glob(files DIRS ${ARG_DIRS} EXCLUDE ${ARG_EXCLUDE} EXTENSIONS cpp h)
    list(FILTER files EXCLUDE REGEX "/main\\.cpp$")
    set(sources ${files})
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    set(owns ${ARG_DIRS})
    list(TRANSFORM owns APPEND /)
    set(device "")
    if(ARG_DEVICE_HEADERS)
        set(device DEVICE_HEADERS)
    endif()
    game_layer(${name} DEPS ${ARG_DEPS} ${ARG_PRIVATE_DEPS} OWNS ${owns} FILES ${files} ${device})
    set_property(GLOBAL APPEND PROPERTY GAME_LIBRARIES ${name})
    if(NOT sources)
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    game_target_options(${name})
    if(GAME_SANITIZE)
        target_link_options(${name} INTERFACE -fsanitize=${GAME_SANITIZE})
    endif()
endfunction()

# An executable of ours that is not a test: its files are checked against what it links.
function(game_executable name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;OWNS" ${ARGN})
    set(sources ${ARG_SOURCES})
    list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    game_target_options(${name})
    game_layer(${name} DEPS ${ARG_DEPS} OWNS ${ARG_OWNS} FILES ${ARG_SOURCES})
endfunction()

# A library of shared test fixtures for the layer BASE and those above it: the files it owns are listed one by one.
# The test executables of a layer link every support library whose base lies beneath them.
function(game_test_support name)
    cmake_parse_arguments(ARG "" "BASE" "FILES;DEPS" ${ARGN})
    set(sources ${ARG_FILES})
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    game_layer(${name} DEPS ${ARG_BASE} ${ARG_DEPS} OWNS ${ARG_FILES} FILES ${ARG_FILES})
    set_property(GLOBAL APPEND PROPERTY GAME_TEST_SUPPORT ${name})
    set_property(GLOBAL PROPERTY GAME_TEST_SUPPORT_BASE_${name} ${ARG_BASE})
    if(NOT sources)
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_BASE} ${ARG_DEPS})
        return()
    endif()
    list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_BASE} ${ARG_DEPS})
    game_target_options(${name})
endfunction()

# The support libraries a test of the given layers may use.
function(game_test_support_for out)
    set(closure "")
    foreach(layer ${ARGN})
        game_layer_closure(${layer} more)
        list(APPEND closure ${more})
    endforeach()
    get_property(all GLOBAL PROPERTY GAME_TEST_SUPPORT)
    set(found "")
    foreach(s ${all})
        get_property(base GLOBAL PROPERTY GAME_TEST_SUPPORT_BASE_${s})
        if(base IN_LIST closure)
            list(APPEND found ${s})
        endif()
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# The tests of one library: tests/<name>/ builds <name>_tests, linked with the library and the fixtures beneath it.
# The tests of the real devices (tests/<name>/gl/, tests/<name>/sdl/) build apart as <name>_device_tests, which also
# links the devices and runs with DEVICE_ENVIRONMENT; they are listed from their sources at configure time, so that
# each test carries the whole environment.
function(game_tests name)
    cmake_parse_arguments(ARG "" "" "DEVICE_ENVIRONMENT" ${ARGN})
    game_glob(files DIRS tests/${name} EXCLUDE tests/${name}/gl tests/${name}/sdl EXTENSIONS cpp h)
    set(sources ${files})
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(sources)
        game_test_support_for(support ${name})
        list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/)
        add_executable(${name}_tests ${sources})
        target_link_libraries(${name}_tests PRIVATE ${name} ${support} GTest::gtest GTest::gmock GTest::gtest_main)
        game_target_options(${name}_tests)
        game_layer(${name}_tests DEPS ${name} ${support} OWNS tests/${name}/ FILES ${files})
        gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                             PROPERTIES TIMEOUT 300)
    endif()

    game_glob(files DIRS tests/${name}/gl tests/${name}/sdl EXTENSIONS cpp h)
    set(sources ${files})
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(sources)
        game_test_support_for(support ${name} platform_devices)
        list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/)
        add_executable(${name}_device_tests ${sources})
        target_link_libraries(${name}_device_tests PRIVATE ${name} platform_devices ${support} GTest::gtest GTest::gmock
                                                           GTest::gtest_main)
        game_target_options(${name}_device_tests)
        game_layer(${name}_device_tests DEPS ${name} platform_devices ${support} OWNS tests/${name}/gl/
                   tests/${name}/sdl/ FILES ${files})
        gtest_add_tests(TARGET ${name}_device_tests SOURCES ${sources} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                        TEST_LIST device_tests)
        set_tests_properties(${device_tests} PROPERTIES TIMEOUT 300 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
                             ENVIRONMENT "${ARG_DEVICE_ENVIRONMENT}")
    endif()
endfunction()
