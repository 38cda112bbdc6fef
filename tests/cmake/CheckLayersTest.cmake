# cmake -DWORK=<scratch folder> -DCHECK=<CheckLayers.cmake> -P CheckLayersTest.cmake: runs the layering check on
# small made-up trees, one case each, and fails unless every case passes or fails as it should, naming the slip.

cmake_minimum_required(VERSION 3.25)

# Owners as the real build has them, in miniature: a core, its devices, a layer on top and a fixture file. The
# longest prefix decides, whichever comes first.
set(owners "tests/|-" "platform/gl/|platform_devices" "platform/|platform" "foundation/|foundation"
           "gamedata/|gamedata" "tests/foundation/|foundation_tests" "tests/support/EngineFixture.h|test_support")

set(failures "")
# run_case(name target "allowed targets" device(ON/OFF) file "its text" expected): expected is PASS, or a regular
# expression the failure must match.
function(run_case name target allowed device file text expected)
    set(root ${WORK}/${name})
    file(REMOVE_RECURSE ${root})
    file(WRITE ${root}/${file} "${text}")
    set(stamp ${root}/check.stamp)
    # A stamp from an earlier, passing run must not survive a failing one.
    file(TOUCH ${stamp})
    string(JOIN "\n" config "set(LAYER_TARGET ${target})" "set(LAYER_ROOT \"${root}\")" "set(LAYER_FILES \"${file}\")"
           "set(LAYER_OWNERS \"${owners}\")" "set(LAYER_ALLOWED \"${allowed}\")" "set(LAYER_DEVICE_HEADERS ${device})"
           "set(LAYER_STAMP \"${stamp}\")" "")
    file(WRITE ${root}/check.cmake "${config}")
    execute_process(COMMAND ${CMAKE_COMMAND} -DCONFIG=${root}/check.cmake -P ${CHECK} RESULT_VARIABLE status
                    OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(problem "")
    if(expected STREQUAL "PASS")
        if(NOT status EQUAL 0)
            set(problem "failed: ${err}")
        elseif(NOT EXISTS ${stamp})
            set(problem "passed without its stamp")
        endif()
    else()
        if(status EQUAL 0)
            set(problem "passed")
        elseif(NOT err MATCHES "${expected}")
            set(problem "failed without naming the slip (${expected}): ${err}")
        elseif(EXISTS ${stamp})
            set(problem "failed but left its stamp, so the next build would not check again")
        endif()
    endif()
    if(problem)
        set(failures "${failures}\n${name}: ${problem}" PARENT_SCOPE)
    endif()
endfunction()

run_case(sdl_in_a_game_folder foundation "foundation;platform" OFF foundation/Sprite.cpp
         "#include <SDL.h>\n" "foundation/Sprite.cpp: includes SDL.h: only the devices")
run_case(sdl_by_its_folder foundation "foundation;platform" OFF foundation/Sprite.h
         "#pragma once\n#include <SDL2/SDL_events.h>\n" "foundation/Sprite.h: includes SDL2/SDL_events.h")
run_case(gl_in_a_game_folder foundation "foundation;platform" OFF foundation/Sprite.cpp
         "#include <vector>\n#include <GL/gl.h>\n" "includes GL/gl.h")
run_case(gl_in_the_core platform "platform" OFF platform/Render.cpp "#include <GL/glcorearb.h>\n"
         "platform/Render.cpp: includes GL/glcorearb.h")
run_case(sdl_in_the_devices platform_devices "platform_devices;platform" ON platform/gl/GlApi.h
         "#include <GL/glcorearb.h>\n#include <SDL.h>\n#include \"platform/Render.h\"\n" PASS)
run_case(commented_out_include foundation "foundation;platform" OFF foundation/Sprite.cpp
         "// #include <SDL.h>\n/* #include \"gamedata/Creature.h\" */\n" PASS)
run_case(indented_directive foundation "foundation;platform" OFF foundation/Sprite.cpp
         "#if 1\n#  include \"gamedata/Creature.h\"\n#endif\n" "includes gamedata/Creature.h of gamedata")
set(test_links "foundation_tests;foundation;test_support;platform")
set(test tests/foundation/SpriteTest.cpp)
run_case(upper_layer_from_a_test foundation_tests "${test_links}" OFF ${test} [=[
#include "foundation/Sprite.h"
#include "gamedata/Creature.h"
#include "tests/support/EngineFixture.h"
]=]
         "SpriteTest.cpp: includes gamedata/Creature.h of gamedata, which foundation_tests does not link")
run_case(own_and_lower_layers foundation_tests "${test_links}" OFF ${test} [=[
#include <gtest/gtest.h>
#include "foundation/Sprite.h"
#include "platform/Node.h"
#include "tests/foundation/MeshTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "stb_image.h"
]=] PASS)
run_case(devices_from_the_core platform "platform" OFF platform/Engine.cpp "#include \"platform/gl/GlRenderer.h\"\n"
         "includes platform/gl/GlRenderer.h of platform_devices, which platform does not link")
run_case(fixture_of_no_library foundation_tests "${test_links}" OFF ${test} "#include \"tests/support/NewFixture.h\"\n"
         "includes tests/support/NewFixture.h, which no target owns")

if(failures)
    message(FATAL_ERROR "The layering check misjudged:${failures}")
endif()
message(STATUS "Every layering case judged as expected.")
