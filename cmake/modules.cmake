# gantrybell_module(<name> DEPS <targets...>)
# Builds every .cpp in the calling folder (not its subfolders) into the static
# library <name>, with include root src/ so headers are named "module/file.h".
function(gantrybell_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A module that is still all headers.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_link_libraries(${name} PUBLIC ${M_DEPS})
endfunction()

# gantrybell_tests(<module> LIBS <targets...>)
# One GoogleTest executable per module from tests/<module>/*.cpp.
function(gantrybell_tests module)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${module}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${module}_tests ${sources})
  target_compile_options(${module}_tests PRIVATE -Wall -Wextra)
  target_link_libraries(${module}_tests PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${module}_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "GANTRYBELL_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data")
endfunction()
