# A layer is every .cpp of its folder (not its subfolders unless RECURSE), so adding a
# module never means editing a build file. A folder with no sources yet is an interface
# target, so later layers can link it from day one.
function(nuvek_library name)
  cmake_parse_arguments(ARG "RECURSE" "DIR" "DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.h)
  file(GLOB_RECURSE qrcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.qrc)
  if(srcs)
    add_library(${name} STATIC ${srcs} ${headers} ${qrcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One test program per test folder. A folder with its own main.cpp (Qt tests need a
# QApplication) links gtest without gtest_main.
function(nuvek_tests name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  if(EXISTS ${CMAKE_SOURCE_DIR}/${ARG_DIR}/main.cpp)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock ${ARG_DEPS})
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock ${ARG_DEPS})
  endif()
  target_compile_definitions(${name} PRIVATE
    NUVEK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    NUVEK_TEST_INPUTS="${CMAKE_SOURCE_DIR}/${ARG_DIR}/test-inputs")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    # A hung test fails in minutes instead of stalling the whole run.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${name} TIMEOUT 300)
endfunction()
