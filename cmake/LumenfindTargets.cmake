# Helpers that keep the top-level list short: a library is a set of globbed folders.

function(lf_warnings target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(LUMENFIND_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The folders (below src/) a library may include from: its own and everything its libraries see.
# The build writes one include root per library (build/include/<name>) holding links to just those
# folders, so an include across the layers fails to compile instead of quietly working.
function(lf_include_root name folders out)
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  # A folder inside another seen folder is already reached through the outer link; a link made in
  # there would land in the source tree.
  set(kept "")
  foreach(folder ${folders})
    set(inner FALSE)
    foreach(other ${folders})
      string(FIND "${folder}" "${other}/" at)
      if(at EQUAL 0)
        set(inner TRUE)
      endif()
    endforeach()
    if(NOT inner)
      list(APPEND kept ${folder})
    endif()
  endforeach()
  file(MAKE_DIRECTORY ${root})
  # Links left from an earlier configure whose folder is no longer seen.
  file(GLOB_RECURSE present LIST_DIRECTORIES true ${root}/*)
  foreach(entry ${present})
    if(IS_SYMLINK ${entry})
      file(RELATIVE_PATH rel ${root} ${entry})
      if(NOT rel IN_LIST kept)
        file(REMOVE ${entry})
      endif()
    endif()
  endforeach()
  foreach(folder ${kept})
    if(NOT IS_SYMLINK ${root}/${folder})
      get_filename_component(parent ${root}/${folder} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# lf_library(name [SEES_ALL] [PRIVATE_VIEW] DIRS dir... | FILES file... [SEES folder...] PUBLIC_DEPS dep...)
# A library sees its own src/ folders and what its libraries see; SEES names further folders below
# src/, SEES_ALL gives the whole of src/ (the game itself). PRIVATE_VIEW keeps what the library
# sees to its own sources: its users get neither that view nor its libraries' (test support).
function(lf_library name)
  cmake_parse_arguments(LF "SEES_ALL;PRIVATE_VIEW" "" "DIRS;FILES;SEES;PUBLIC_DEPS" ${ARGN})
  set(sources ${LF_FILES})
  foreach(dir ${LF_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(existing "")
  foreach(src ${sources})
    if(IS_ABSOLUTE ${src})
      set(path ${src})
    else()
      set(path ${CMAKE_SOURCE_DIR}/${src})
    endif()
    if(EXISTS ${path})
      list(APPEND existing ${path})
    endif()
  endforeach()

  set(sees ${LF_SEES})
  foreach(dir ${LF_DIRS})
    if(dir MATCHES "^src/(.+)$")
      list(APPEND sees ${CMAKE_MATCH_1})
    endif()
  endforeach()
  foreach(dep ${LF_PUBLIC_DEPS})
    get_property(dep_sees GLOBAL PROPERTY LF_SEES_${dep})
    list(APPEND sees ${dep_sees})
  endforeach()
  list(REMOVE_DUPLICATES sees)
  set_property(GLOBAL PROPERTY LF_SEES_${name} ${sees})
  if(LF_SEES_ALL)
    set(root ${CMAKE_SOURCE_DIR}/src)
  else()
    lf_include_root(${name} "${sees}" root)
  endif()

  if(existing)
    add_library(${name} STATIC ${existing})
    if(LF_PRIVATE_VIEW)
      target_include_directories(${name} PRIVATE ${root})
      foreach(dep ${LF_PUBLIC_DEPS})
        target_link_libraries(${name} PRIVATE ${dep} INTERFACE $<LINK_ONLY:${dep}>)
      endforeach()
    else()
      target_include_directories(${name} PUBLIC ${root})
      target_link_libraries(${name} PUBLIC ${LF_PUBLIC_DEPS})
    endif()
    lf_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${LF_PUBLIC_DEPS})
  endif()
endfunction()

# The names, version and theme of the game, for the game's own targets only: the platform is handed
# them at start-up.
function(lf_game_definitions target)
  target_compile_definitions(${target} PUBLIC
    LUMENFIND_APP_ID="${LUMENFIND_APP_ID}"
    LUMENFIND_VERSION="${PROJECT_VERSION}"
    LUMENFIND_SKIN="${LUMENFIND_SKIN}")
endfunction()

# lf_layer_check(name LIBRARY lib SEES header NOT_SEES header): a test that a library's include
# root reaches the first header and not the second (cmake/layers/IncludeCheck.cpp).
function(lf_layer_check name)
  cmake_parse_arguments(LF "" "LIBRARY;SEES;NOT_SEES" "" ${ARGN})
  add_test(NAME layers_${name}
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only
            "-I$<JOIN:$<TARGET_PROPERTY:${LF_LIBRARY},INTERFACE_INCLUDE_DIRECTORIES>,;-I>"
            -DLF_SEES=<${LF_SEES}> -DLF_NOT_SEES=<${LF_NOT_SEES}>
            ${CMAKE_SOURCE_DIR}/cmake/layers/IncludeCheck.cpp
    COMMAND_EXPAND_LISTS)
  set_tests_properties(layers_${name} PROPERTIES LABELS unit)
endfunction()

# lf_folder_layers(ROOT dir FLOORS file): the includes between the folders below ROOT keep the floors
# written in FLOORS (cmake/layers/FolderLayers.cmake reads the includes). A build step runs the check
# whenever a source there or the list changes, so an include that runs up or sideways stops the
# build; the libraries of the tree wait for it. lf_folder_layer_tests adds the same check to ctest,
# with the check's own trial over the fixture trees of cmake/layers/fixtures.
function(lf_folder_layers)
  cmake_parse_arguments(LF "" "ROOT;FLOORS" "LIBRARIES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${LF_ROOT}/*.h ${CMAKE_SOURCE_DIR}/${LF_ROOT}/*.cpp)
  set(stamp ${CMAKE_BINARY_DIR}/folder_layers.stamp)
  set(tool ${CMAKE_SOURCE_DIR}/cmake/layers/FolderLayers.cmake)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR}/${LF_ROOT} -DFLOORS=${CMAKE_SOURCE_DIR}/${LF_FLOORS} -P ${tool}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${CMAKE_SOURCE_DIR}/${LF_FLOORS} ${tool}
    COMMENT "Checking that the includes below ${LF_ROOT} keep the floors of ${LF_FLOORS}"
    VERBATIM)
  add_custom_target(folder_layers ALL DEPENDS ${stamp})
  foreach(lib ${LF_LIBRARIES})
    add_dependencies(${lib} folder_layers)
  endforeach()
  set_property(GLOBAL PROPERTY LF_FOLDER_LAYERS_ROOT ${LF_ROOT})
  set_property(GLOBAL PROPERTY LF_FOLDER_LAYERS_FLOORS ${LF_FLOORS})
endfunction()

function(lf_folder_layer_tests)
  get_property(root GLOBAL PROPERTY LF_FOLDER_LAYERS_ROOT)
  get_property(floors GLOBAL PROPERTY LF_FOLDER_LAYERS_FLOORS)
  add_test(NAME layers_folders_run_down
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR}/${root} -DFLOORS=${CMAKE_SOURCE_DIR}/${floors}
            -P ${CMAKE_SOURCE_DIR}/cmake/layers/FolderLayers.cmake)
  add_test(NAME layers_folder_check_catches_wrong_includes
    COMMAND ${CMAKE_COMMAND} -P ${CMAKE_SOURCE_DIR}/cmake/layers/FolderLayersTest.cmake)
  set_tests_properties(layers_folders_run_down layers_folder_check_catches_wrong_includes PROPERTIES LABELS unit)
endfunction()

# Maps a library name to its tests folder: platform_store -> tests/platform/store,
# kivora_lumenfind -> tests/kivora/lumenfind, kivora_ext -> deviceid, openfile, mobile/util.
function(lf_tests_dirs lib out)
  if(lib MATCHES "^platform_(.*)$")
    set(${out} tests/platform/${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(lib STREQUAL "kivora_ext")
    set(${out} tests/kivora/deviceid tests/kivora/openfile tests/kivora/mobile/util PARENT_SCOPE)
  elseif(lib STREQUAL "kivora_fgnet")
    set(${out} tests/kivora/mobile/FGAppNetwork PARENT_SCOPE)
  elseif(lib STREQUAL "kivora_mobile")
    set(${out} tests/kivora/mobile/components tests/kivora/mobile/events tests/kivora/mobile/incentives
        PARENT_SCOPE)
  elseif(lib STREQUAL "kivora_lumenfind")
    set(${out} tests/kivora/lumenfind PARENT_SCOPE)
  elseif(lib STREQUAL "lumenfind_app")
    set(${out} tests/app PARENT_SCOPE)
  endif()
endfunction()

set(LF_TEST_ENV
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software LANG=C.UTF-8)

function(lf_add_test_program name label)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE ${LF_TEST_LINK} test_support GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    LUMENFIND_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    LUMENFIND_GENERATED_ASSETS_DIR="${LUMENFIND_ASSETS_OUT}"
    LUMENFIND_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  lf_warnings(${name})
  # gtest_discover_tests flattens a list-valued ENVIRONMENT property (only its first entry arrives),
  # so the tests are started through env with the whole headless set, at discovery and at run time.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "/usr/bin/env;${LF_TEST_ENV}")
  # A parameterised case keeps the name its suite gives it: a printed parameter value (the bytes of a
  # struct, with its pointers) would change the test's name from one build to the next.
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${label}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES)
endfunction()

# lf_tests(lib...): for every library, one test program per folder of its tests that holds test files
# (the folders mirror src/), so that one area's tests build on their own: tests/kivora/lumenfind/popups
# -> kivora_lumenfind_lumenfind_popups_tests. Files whose name ends in IntegrationTest.cpp form the
# integration program of their folder.
function(lf_add_test_group lib group files)
  set(unit ${files})
  set(integ ${files})
  list(FILTER unit EXCLUDE REGEX "IntegrationTest\\.cpp$")
  list(FILTER integ INCLUDE REGEX "IntegrationTest\\.cpp$")
  set(LF_TEST_LINK ${lib})
  if(unit)
    lf_add_test_program(${group}_tests unit ${unit})
  endif()
  if(integ)
    lf_add_test_program(${group}_itests integration ${integ})
  endif()
endfunction()

function(lf_tests)
  include(GoogleTest)
  foreach(lib ${ARGN})
    lf_tests_dirs(${lib} dirs)
    foreach(dir ${dirs})
      get_filename_component(base ${dir} NAME)
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
      set(folders "")
      foreach(file ${found})
        get_filename_component(folder ${file} DIRECTORY)
        list(APPEND folders ${folder})
      endforeach()
      list(REMOVE_DUPLICATES folders)
      foreach(folder ${folders})
        file(GLOB direct CONFIGURE_DEPENDS ${folder}/*.cpp)
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/${dir} ${folder})
        string(REPLACE "/" "_" rel "${rel}")
        if(rel)
          lf_add_test_group(${lib} ${lib}_${base}_${rel} "${direct}")
        else()
          lf_add_test_group(${lib} ${lib}_${base} "${direct}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

function(lf_e2e_tests)
  include(GoogleTest)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.cpp)
  if(found)
    set(LF_TEST_LINK lumenfind_app)
    lf_add_test_program(e2e_tests e2e ${found})
    if(TARGET generate_assets)
      add_dependencies(e2e_tests generate_assets)
      # A test adds a level to a copy of the assets and runs the generator over it.
      target_compile_definitions(e2e_tests PRIVATE LUMENFIND_ASSETGEN="$<TARGET_FILE:assetgen>")
    endif()
  endif()
endfunction()
