# Runs the floor check (FolderLayers.cmake) over the small trees of fixtures/: each row a tree, whether
# its includes keep its floors, and a text its report must hold (cmake -P).

cmake_minimum_required(VERSION 3.25)

set(tool ${CMAKE_CURRENT_LIST_DIR}/FolderLayers.cmake)
set(fixtures ${CMAKE_CURRENT_LIST_DIR}/fixtures)

# tree | passes | expected text
set(rows
  "down|YES|"
  "up|NO|game/low/Low.cpp:4: game/low (floor 1) includes game/top/Top.h (floor 0)"
  "sideways|NO|game/left/Left.h:2: game/left (floor 0) includes game/right/Right.h (floor 0)"
  "subfolder|NO|game/views/skins/Skin.h:2: game/views/skins (floor 1) includes game/views/Helper.h (floor 0)"
  "unplaced|NO|game/extra holds sources but stands on no floor"
  "unplaced|NO|game/gone stands on a floor of")

set(failures 0)
foreach(row ${rows})
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 tree)
  list(GET fields 1 passes)
  list(LENGTH fields n)
  set(expected "")
  if(n GREATER 2)
    list(GET fields 2 expected)
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DROOT=${fixtures}/${tree}/kivora -DFLOORS=${fixtures}/${tree}/floors.txt
            -P ${tool}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(report "${out}${err}")
  if(passes AND NOT result EQUAL 0)
    message("${tree}: the check failed on a tree that keeps its floors:\n${report}")
    math(EXPR failures "${failures} + 1")
  elseif(NOT passes AND result EQUAL 0)
    message("${tree}: the check passed a tree that breaks its floors:\n${report}")
    math(EXPR failures "${failures} + 1")
  elseif(NOT expected STREQUAL "")
    string(FIND "${report}" "${expected}" at)
    if(at EQUAL -1)
      message("${tree}: the report does not say \"${expected}\":\n${report}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} fixture trees were judged wrongly")
endif()
