# The .cpp files of the current folder and of its subfolders, but not of a subfolder that is a
# target of its own (one with a CMakeLists.txt, such as forms/ or qt/), nor those of a test library
# of the folder (tav_test_library).
function(tav_sources out)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE own_targets CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file ${own_targets})
    get_filename_component(dir ${list_file} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${dir}/")
  endforeach()
  get_property(library_sources DIRECTORY PROPERTY TAV_LIBRARY_SOURCES)
  if(library_sources)
    list(REMOVE_ITEM sources ${library_sources})
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# tav_target_sources(<target> <sources>...): the sources of the checkout compile in batches (a unity
# build): a generated source includes up to TAV_UNITY_BATCH files of one folder, so that the
# headers they share are read once. It names them relative to the checkout, so that it reads the
# same in every clone and the compiler cache shares it. The files of a folder thus share
# translation units: a name that a file keeps to itself (unnamed namespace) must not repeat in
# another file of its folder. A folder whose files follow one pattern of such names sets
# TAV_UNITY_BATCH to 1 in its CMakeLists.txt, and its files compile one by one.
set(TAV_UNITY_BATCH 8)
function(tav_target_sources target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  set(folders)
  foreach(source ${ARGN})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    get_filename_component(folder ${relative} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${folder}" folder)
    list(APPEND folders ${folder})
    list(APPEND files_${folder} ${relative})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(folder ${folders})
    list(LENGTH files_${folder} count)
    if(count EQUAL 1 OR TAV_UNITY_BATCH EQUAL 1)
      list(TRANSFORM files_${folder} PREPEND ${PROJECT_SOURCE_DIR}/)
      target_sources(${target} PRIVATE ${files_${folder}})
      continue()
    endif()
    math(EXPR batches "(${count} + ${TAV_UNITY_BATCH} - 1) / ${TAV_UNITY_BATCH}")
    math(EXPR size "(${count} + ${batches} - 1) / ${batches}")
    math(EXPR last "${batches} - 1")
    foreach(batch RANGE ${last})
      math(EXPR first "${batch} * ${size}")
      list(SUBLIST files_${folder} ${first} ${size} files)
      list(TRANSFORM files REPLACE "(.+)" "#include \"\\1\"\n")
      list(JOIN files "" content)
      set(unity_source ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity/${folder}_${batch}.cpp)
      file(CONFIGURE OUTPUT ${unity_source} CONTENT "${content}")
      target_sources(${target} PRIVATE ${unity_source})
    endforeach()
  endforeach()
endfunction()

# tav_library(<name> [deps...]): a static library of the folder's sources.
function(tav_library name)
  tav_sources(sources)
  add_library(${name} STATIC)
  tav_target_sources(${name} ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# tav_test_library(<name> [deps...] SOURCES <files>...): a static library of test fixtures that
# suites or tools of several folders share, compiled once; the folder's suite leaves them out.
function(tav_test_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES")
  list(TRANSFORM arg_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  add_library(${name} STATIC)
  tav_target_sources(${name} ${arg_SOURCES})
  target_link_libraries(${name} PUBLIC ${arg_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock)
  set_property(DIRECTORY APPEND PROPERTY TAV_LIBRARY_SOURCES ${arg_SOURCES})
endfunction()

# tav_test_suite(<name> [deps...]): one GoogleTest executable of the folder's sources.
function(tav_test_suite name)
  tav_sources(sources)
  add_executable(${name})
  tav_target_sources(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  # A position-dependent executable starts without the dynamic loader relocating its hundreds of
  # thousands of pointers, about a third of the start.
  target_link_options(${name} PRIVATE -no-pie)
  tav_gtest_tests(${name})
endfunction()

# Every test ends: one that sets no TIMEOUT of its own ends after TAV_TEST_TIMEOUT seconds, CTest's
# default time-out, which CTest reads from DartConfiguration.tcl in the build's top folder (without
# one, a test that hangs runs for ever). The default is many times what a test takes under the
# sanitizers on a loaded machine; a test that needs more sets TIMEOUT where it is added.
set(TAV_TEST_TIMEOUT 300)
# A macro: enable_testing() sets a variable of the calling scope, which a function's would hide.
macro(tav_enable_testing)
  enable_testing()
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/DartConfiguration.tcl
       CONTENT "TimeOut: ${TAV_TEST_TIMEOUT}\n")
endmacro()

# tav_gtest_tests(<target> [TIMEOUT <seconds>]): the tests of a GoogleTest executable as CTest
# tests, one for each test suite, which runs the suite's tests in one process; each with the
# default time-out unless TIMEOUT gives the executable's suites more. A process costs more to start
# and end than most tests take (static set-up, the test program's own start, under the sanitizers
# also the registration of the instrumented globals and the leak check's scan at exit).
function(tav_gtest_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT" "")
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  file(GENERATE OUTPUT ${script} CONTENT "set(executable \"$<TARGET_FILE:${target}>\")
set(timeout \"${arg_TIMEOUT}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/tav_gtest_suites.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# tav_build_paths(<target> <name> <path> ...): defines the constants tav::test::<name> of
# tests/support/build_paths.h as the paths given (generator expressions allowed) in a source that
# the build generates for the target alone. Paths of the checkout or the build as compile
# definitions would go into every object of the target, and clones in other folders would miss
# them in the compiler cache.
function(tav_build_paths target)
  set(definitions "")
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs name path)
    string(APPEND definitions "const char ${name}[] = \"${path}\";\n")
  endwhile()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_build_paths.cpp)
  file(GENERATE OUTPUT ${source} CONTENT
       "#include \"tests/support/build_paths.h\"\n\nnamespace tav::test {\n\n${definitions}\n}\n")
  target_sources(${target} PRIVATE ${source})
endfunction()

# tav_program_folder(<target> <destination> <source>... [REPLACING <file>...]): lays out the files
# of the source folders in the destination folder before the target builds, as a program folder
# holds them: a folder whose name ends in ".sla" becomes the archive file of that name (slpack
# packs its files as entries), every other file is copied as it is. A later source adds its files
# to those of the earlier ones; a file of a path that an earlier source has too replaces that one
# only when REPLACING names the path, so that no replaced file goes unnoticed.
function(tav_program_folder target destination)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "REPLACING")
  set(paths)    # relative to the program folder
  set(origins)  # the file each of them comes from
  set(replaced)
  foreach(source ${arg_UNPARSED_ARGUMENTS})
    file(GLOB_RECURSE files RELATIVE ${source} CONFIGURE_DEPENDS ${source}/*)
    foreach(file ${files})
      list(FIND paths ${file} at)
      if(at EQUAL -1)
        list(APPEND paths ${file})
        list(APPEND origins ${source}/${file})
      elseif(file IN_LIST arg_REPLACING)
        list(REMOVE_AT origins ${at})
        list(INSERT origins ${at} ${source}/${file})
        list(APPEND replaced ${file})
      else()
        message(FATAL_ERROR "${source}/${file} would replace a file of an earlier folder of the "
                            "program folder ${destination}: name it under REPLACING")
      endif()
    endforeach()
  endforeach()
  foreach(file ${arg_REPLACING})
    if(NOT file IN_LIST replaced)
      message(FATAL_ERROR "${file} replaces no file of the program folder ${destination}")
    endif()
  endforeach()
  set(outputs)
  set(archives)
  foreach(file origin IN ZIP_LISTS paths origins)
    if(file MATCHES "^(.*\\.sla)/[^/]+$")
      set(archive ${CMAKE_MATCH_1})
      list(APPEND archives ${archive})
      string(MAKE_C_IDENTIFIER ${archive} id)
      list(APPEND entries_${id} ${origin})
    else()
      add_custom_command(OUTPUT ${destination}/${file}
                         COMMAND ${CMAKE_COMMAND} -E copy ${origin} ${destination}/${file}
                         DEPENDS ${origin} VERBATIM)
      list(APPEND outputs ${destination}/${file})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES archives)
  foreach(archive ${archives})
    string(MAKE_C_IDENTIFIER ${archive} id)
    get_filename_component(folder ${destination}/${archive} DIRECTORY)
    add_custom_command(OUTPUT ${destination}/${archive}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                       COMMAND slpack ${destination}/${archive} ${entries_${id}}
                       DEPENDS slpack ${entries_${id}} VERBATIM)
    list(APPEND outputs ${destination}/${archive})
  endforeach()
  add_custom_target(${target}_program_folder DEPENDS ${outputs})
  add_dependencies(${target} ${target}_program_folder)
endfunction()

# tav_program_executable(<name> <sources>...): an executable that runs the program and loads its
# window back end, the module tavcmdr_qt (app/qt_module), when it shows windows. It carries the
# toolkit's model whole and exports it, as the module takes it from there.
function(tav_program_executable name)
  add_executable(${name} ${ARGN} $<TARGET_OBJECTS:ui> $<TARGET_OBJECTS:runtime>)
  target_link_libraries(${name} PRIVATE app)
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  add_dependencies(${name} tavcmdr_qt)
endfunction()
