# The .cpp files of the current folder and of its subfolders, but not of a subfolder that is a
# target of its own (one with a CMakeLists.txt, such as forms/ or qt/).
function(tav_sources out)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE own_targets CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file ${own_targets})
    get_filename_component(dir ${list_file} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${dir}/")
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# tav_library(<name> [deps...]): a static library of the folder's sources.
function(tav_library name)
  tav_sources(sources)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# tav_test_suite(<name> [deps...]): one GoogleTest executable of the folder's sources.
function(tav_test_suite name)
  tav_sources(sources)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
